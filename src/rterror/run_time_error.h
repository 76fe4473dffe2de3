#pragma once
// The exit handler: names the reason for the end of the program in words.

#include <optional>
#include <string_view>

namespace vorlane {

struct Run;

// The text of an exit code, when the table knows it.
std::optional<std::string_view> RunTimeErrorText(int code);

// Writes an empty line and, for a known code, "Run-Time Error N: text".
// Leaves the exit code, the video mode and the cursor shape alone.
void ReportRunTimeError(Run& run, int code);

}  // namespace vorlane
