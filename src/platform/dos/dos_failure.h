#pragma once
// A DOS operation that failed, as a message names it: what was being done,
// to which file, and why in the host's words.

#include <string>
#include <string_view>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_faults.h"

namespace vorlane {

struct DosFailure {
  DosOperation operation = DosOperation::Open;
  std::string path;         // the DOS path, or the name of one of the program's own files
  std::string target_path;  // a rename's new name; empty otherwise
  bool own_file = false;    // path names one of the program's own files
  int host_errno = 0;       // the host's error; 0 when DOS's own rules (or a test's fault) refused
  DosError error = DosError::None;
  bool replaces = false;  // a rename over its target: that being taken is no reason
};

// "opening", "writing", ... : what the operation was doing.
std::string_view DosOperationDoing(DosOperation operation);

// The reason in words: the host's text for its error (strerror), else what
// DOS's rule was about the file at host_path (a link in its place, a
// read-only file; for a rename, host_path is the new name's, which may be
// taken), else the host's text closest to the DOS error.
std::string DosFailureReason(const DosFailure& failure, const std::string& host_path);

}  // namespace vorlane
