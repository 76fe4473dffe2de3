#pragma once
// The answers that need no run, given before anything is read or written:
// --help and --version (exit 0), "/?" (the help, exit 2: nothing ran) and an
// option the program does not know (the usage on standard error, exit 2).

#include <optional>
#include <string_view>

#include "driver/command_line.h"

namespace vorlane {

inline constexpr std::string_view kVersionLine = "Vorlane 2.0\u00DF (FBB 7.00 file lister for Linux)\n";
inline constexpr int kUsageExitCode = 2;

// The exit code when the command line asks for no run (its text written to
// out_fd or err_fd), nothing otherwise.
std::optional<int> AnswerWithoutRunning(const CommandLine& line, int out_fd, int err_fd);

}  // namespace vorlane
