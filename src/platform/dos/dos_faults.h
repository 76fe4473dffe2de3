#pragma once
// Fault injection for tests: the n-th DOS operation of a kind fails with a
// chosen DOS error, as a full disk, a removed medium or a refused rename
// would make it fail. It does nothing until a test arms it; it counts the
// operations of each kind either way, so a test can first count what a whole
// run does and then fail each of those operations in turn.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"

namespace vorlane {

enum class DosOperation {
  Open,
  Create,
  Read,
  Write,
  Seek,
  Close,
  Rename,
  Delete,
  Attributes,
  Search,  // find first
  Commit,  // a file's or a directory's flush
  Lock,    // taking the lock of a run on a folder
  Backup,  // a copy of a file kept in the program's hidden place
};
inline constexpr size_t kDosOperationKinds = 13;

// "open", "create", ... as a test names them.
std::string_view DosOperationName(DosOperation operation);
std::optional<DosOperation> DosOperationFromName(std::string_view name);

class DosFaults {
 public:
  // The nth operation of this kind from now on (1 = the next one) fails with
  // error; the counting starts afresh. One fault is armed at a time.
  void Arm(DosOperation operation, size_t nth, DosError error);
  void Disarm();
  // "write:3:101" -> Arm(Write, 3, 101). False when the text is no such spec.
  bool ArmFromSpec(std::string_view spec);

  // Called by every DOS operation of the kind before it does anything, with
  // what it works on (a DOS path, the name of the own file, or the path a
  // handle was opened by): the error to fail with, or None.
  DosError Check(DosOperation operation, std::string_view subject = {});
  // Operations of the kind seen since the start (or the last Arm).
  size_t Count(DosOperation operation) const { return counts_[static_cast<size_t>(operation)]; }
  bool fired() const { return fired_; }

  // With recording on, every checked operation is kept in order: a test
  // that means to fail each operation of a run in turn can tell what it
  // fails (the third write is a write of the list, not of the labels).
  struct Operation {
    DosOperation operation;
    size_t nth;  // of its kind, from 1
    std::string subject;
  };
  void Record(bool on) { recording_ = on; }
  const std::vector<Operation>& recorded() const { return recorded_; }

  // A test's look at every checked operation, before the operation does
  // anything and before an armed fault answers: what another program does
  // at that moment (FBB appending a label) or a kill of the run.
  using Watcher = std::function<void(DosOperation operation, size_t nth, std::string_view subject)>;
  void Watch(Watcher watcher) { watcher_ = std::move(watcher); }

 private:
  std::array<size_t, kDosOperationKinds> counts_{};
  bool recording_ = false;
  std::vector<Operation> recorded_;
  std::optional<DosOperation> armed_;
  size_t nth_ = 0;
  DosError error_ = DosError::None;
  bool fired_ = false;
  Watcher watcher_;
};

}  // namespace vorlane
