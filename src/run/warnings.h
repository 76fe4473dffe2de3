#pragma once
// Warnings: something the run met and went on after (a setting it could not
// take). Each is kept for the run log and said on standard error as
// "vorlane: warning: ..." (at once with no display; after the last screen on
// a terminal), unless the run is --quiet.

#include <string_view>

namespace vorlane {

struct Run;

void Warn(Run& run, std::string_view cp437);
// The same, and the text as a line of the debug log when it is on (I/O
// checked, as every log line): what a sysop looks for in the log of a night,
// such as a drive that was not there.
void WarnAndLog(Run& run, std::string_view cp437);

}  // namespace vorlane
