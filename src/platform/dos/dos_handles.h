#pragma once
// The table of open DOS file handles, and what a directory entry shows for a
// file that is open for writing.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace vorlane {

struct OpenFile {
  int fd = -1;
  FileAccess access = FileAccess::Read;
  // The host file, so a directory search can tell it is open.
  dev_t device = 0;
  ino_t inode = 0;
  // DOS writes a file's size into its directory entry when the file is
  // closed: until then the entry keeps the size the file had when a handle
  // opened it for writing.
  uint32_t size_at_open = 0;
  uint64_t opened_order = 0;
  // The DOS path (or own file's name) it was opened by, for fault traces
  // and the record of a failure.
  std::string name;
  bool own_file = false;  // name is one of the program's own files
  // Where the next read or write takes place: DOS's own file position, so
  // that a seek costs the host nothing.
  uint64_t position = 0;
  // A replacement's temporary file (Dos::CreateReplacement): its bytes are
  // handed to the disk while it is written, up to written_back, so that the
  // flush before it is renamed into place waits for little.
  bool replacement = false;
  uint64_t written_back = 0;
};

class HandleTable {
 public:
  // Handles 0 to 4 are DOS's standard devices; files get the ones above.
  static constexpr int kFirstHandle = 5;

  explicit HandleTable(int capacity) : slots_(static_cast<size_t>(capacity)) {}

  bool Full() const;
  int Add(OpenFile file);  // the new handle
  OpenFile* Get(int handle);
  std::optional<OpenFile> Remove(int handle);
  // The size a directory entry shows for this host file while the program
  // holds it open for writing (the earliest such handle counts).
  std::optional<uint32_t> SizeWhileWriting(dev_t device, ino_t inode) const;
  // Every open host descriptor (to close them all at the end).
  std::vector<int> OpenDescriptors() const;

 private:
  std::vector<std::optional<OpenFile>> slots_;
  uint64_t opened_count_ = 0;
};

}  // namespace vorlane
