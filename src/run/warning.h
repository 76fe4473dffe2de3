#pragma once
// A warning of the run: something the sysop should know that does not stop
// it (a drive that is not there, a label file put back). It goes to standard
// error (platform/warning_lines.h) and, when the debug log is on, into the
// log as well (I/O checked, as every log line).

#include <string_view>

namespace vorlane {

struct Run;

void Warn(Run& run, std::string_view text);

}  // namespace vorlane
