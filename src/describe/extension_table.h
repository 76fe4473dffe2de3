#pragma once
// The built-in table that names a file's type by its extension: 351 rows
// tested in order, every match replacing the description before it, so the
// last match decides. The first six rows look for their key anywhere in the
// path (and their texts end with a NUL); the rest compare the extension.

#include <array>
#include <cstddef>
#include <string_view>

namespace vorlane {

enum class TestKind { PathTest, ExtensionTest };

struct ExtensionRow {
  TestKind kind;
  std::string_view key;   // ".BMP" for a path test, "BMP" for an extension test
  std::string_view text;  // CP437, at most 41 bytes
};

inline constexpr size_t kExtensionRows = 351;

extern const std::array<ExtensionRow, kExtensionRows> ExtensionTable;

}  // namespace vorlane
