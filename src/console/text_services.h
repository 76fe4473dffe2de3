#pragma once
// Small text and file services every part of the program uses.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// Letters a to z become A to Z; every other byte stays.
void UpCaseText(std::string& text);

// True when DOS reports file attributes for the path (a file or a directory).
bool PathExists(Run& run, std::string_view path);

}  // namespace vorlane
