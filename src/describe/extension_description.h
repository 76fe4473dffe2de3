#pragma once
// The last description source of a file without a label: the extension
// table. It replaces the description when a row matches, and always leaves it
// at most 40 characters followed by one NUL.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// path: the file's DOS path (directory, backslash, file name as DOS gives it).
void ExtensionDescription(Run& run, std::string_view path, std::string& description);
// The same with default_description standing for DefaultDescription.
void ExtensionDescription(std::string_view path, std::string_view default_description, std::string& description);

// The extension as the table compares it: up to three characters after the
// first "." of the whole path (the first three of the path when it has none),
// blanks trimmed off both ends.
std::string TableExtension(std::string_view path);

}  // namespace vorlane
