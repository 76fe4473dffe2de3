#pragma once
// The progress lines of --verbose: with no display, one line per directory
// listed and per file, on standard output (the screens show the progress on
// a terminal, so there they are not printed).

#include <string_view>

namespace vorlane {

struct Run;

void ReportProgress(Run& run, std::string_view cp437);
// Whether ReportProgress prints anything in this run: a caller may then
// leave out the making of its lines.
bool ProgressShown(Run& run);

}  // namespace vorlane
