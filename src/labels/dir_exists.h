#pragma once
// The directory test of the label passes.

#include <string_view>

namespace vorlane {

struct Run;

// True when DOS reports the directory bit for the path with its trailing
// backslashes removed and "\." appended: C:\PUB\ and C:\PUB are both tested
// as C:\PUB\., and C:\ as C:\. (a file named by the path is no directory).
bool DirExists(Run& run, std::string_view path);

}  // namespace vorlane
