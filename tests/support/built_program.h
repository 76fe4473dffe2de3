#pragma once
// A copy of the built program (or its test build) in a folder of a test's
// own, with the build tree's marker beside it, so that its own files (the
// debug log, the run log) lie beside the copy as they lie beside the build.

#include <string>

namespace vorlane::testing {

// Copies binary into folder under name; returns the copy's path.
std::string CopyBuiltProgram(const std::string& binary, const std::string& folder, const std::string& name);

}  // namespace vorlane::testing
