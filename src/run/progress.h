#pragma once
// The progress lines of --verbose: with no display, one line per directory
// listed and per file, on standard output (the screens show the progress on
// a terminal, so there they are not printed).

#include <string_view>

namespace vorlane {

struct Run;

void ReportProgress(Run& run, std::string_view cp437);

}  // namespace vorlane
