#pragma once
// The conventional first arguments: --help and --version print and exit 0
// before anything is read or written. Any other first argument keeps its
// meaning (DEBUG anywhere in it turns the debug log on).

#include <optional>
#include <string_view>

namespace vorlane {

inline constexpr std::string_view kVersionLine = "Vorlane 2.0\u00DF (FBB 7.00 file lister for Linux)\n";

// The exit code when argument 1 is --help or --version (the text written to
// out_fd), nothing otherwise.
std::optional<int> AnswerConventionalOption(int argc, char** argv, int out_fd);

}  // namespace vorlane
