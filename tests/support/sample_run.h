#pragma once
// The sample installation (examples/bbs) run as tools/demo.sh runs it, in a
// place of its own: drives C: and D: mapped to a fresh copy, FBB=C:\FBB, the
// debug log on, TZ=UTC, and the test build that arms DOS faults copied into
// the place, so that its VORLANE.LOG is this place's alone (several places
// run side by side). A traced run tells every DOS operation of a whole run;
// ExpectedEndOf says what failing each of them must do.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

// One DOS operation of a run, as the test build traces it.
struct TracedOperation {
  std::string kind;       // "open", "write", ...
  size_t nth = 0;         // of its kind in the run, from 1
  std::string subject;    // the DOS path; "VORLANE.LOG" for the debug log
  size_t of_subject = 0;  // of its kind on this subject, from 1
  // For an operation on the debug log: the text of the log call it belongs
  // to ("Processing directory: C:\YAPP"); empty for the log's creation.
  std::string log_call;
};

// A trace of the test build (VORLANE_FAULT_TRACE) and the debug log of the
// same run ("" none) as operations; empty when they do not agree.
std::vector<TracedOperation> ParseTrace(const std::string& trace, const std::string& log);

// How a run that meets a fault must end.
struct ExpectedEnd {
  int code = 0;
  std::string message;  // a console line the end shows before its report; "" none
};

class SamplePlace {
 public:
  SamplePlace();

  // The installation afresh, as examples/bbs holds it.
  void FreshCopy() const;
  // Runs the test build on the copy as it stands, headless; fault is a
  // VORLANE_FAULT spec ("" none). Killed after a minute: no run may hang.
  BinaryResult Run(const std::string& fault = "",
                   std::vector<std::pair<std::string, std::string>> extra_env = {}) const;
  // A fault-free run on a fresh copy, traced.
  std::vector<TracedOperation> Trace() const;

  // The command that runs the test build on the copy, for a shell script:
  // the environment, the binary and its argument.
  std::string ShellCommand(const std::string& fault) const;

  std::string Host(const std::string& relative) const { return dir_.Path("bbs/" + relative); }
  // A file of the copy (relative to the installation), or nullopt.
  std::optional<std::string> Read(const std::string& relative) const;
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// A host file's bytes, or nullopt when it cannot be read.
std::optional<std::string> ReadHostFile(const std::string& path);

// The sample's label file as examples/bbs holds it.
std::string SampleLabels();
// The error a fault of this kind fails with: what a failing disk would say.
int FaultError(const std::string& kind);
std::string FaultSpec(const TracedOperation& operation);  // "write:3:101"
ExpectedEnd ExpectedEndOf(const TracedOperation& operation);

// The first record of `original` that is in none of the files, byte for
// byte, as its Path; nullopt when every record is in one of them.
std::optional<std::string> MissingLabel(const std::string& original,
                                        const std::vector<std::optional<std::string>>& files);

}  // namespace vorlane::testing
