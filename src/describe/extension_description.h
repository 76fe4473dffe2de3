#pragma once
// The last description source of a file without a label: the extension
// table. Where a row matches, it replaces the description the sources
// before it gave.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// path: the file's DOS path (directory, backslash, file name as DOS gives
// it). The text of the row that decides; nothing when no row matches.
std::optional<std::string> ExtensionDescription(std::string_view path);

// The extension as the table compares it: up to three characters after the
// first "." of the whole path (the first three of the path when it has none),
// blanks trimmed off both ends.
std::string TableExtension(std::string_view path);

}  // namespace vorlane
