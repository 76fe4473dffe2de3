#include "describe/library_archive_kinds.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vorlane {
namespace {

constexpr std::array<LibraryArchiveKind, 11> kKinds = {{
    {"RAR", "RAR"},
    {"7Z", "7Z"},
    {"LHA", "LHA"},
    {"TAR", "TAR"},
    {"TGZ", "TAR"},
    {"TBZ", "TAR"},
    {"TB2", "TAR"},
    {"TXZ", "TAR"},
    {"GZ", "TAR", true},
    {"BZ2", "TAR", true},
    {"XZ", "TAR", true},
}};

// "A, B and C".
std::string Listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::vector<std::string_view> Extensions(bool holding_a_tar) {
  std::vector<std::string_view> names;
  for (const LibraryArchiveKind& kind : kKinds) {
    if (kind.holds_a_tar == holding_a_tar) names.push_back(kind.extension);
  }
  return names;
}

}  // namespace

std::span<const LibraryArchiveKind> LibraryArchiveKinds() { return kKinds; }

bool IsLibraryArchiveExtension(std::string_view extension) {
  for (const LibraryArchiveKind& kind : kKinds) {
    if (extension == kind.extension) return true;
  }
  return false;
}

std::string LibraryArchiveFamilies() {
  std::vector<std::string_view> families;
  for (const LibraryArchiveKind& kind : kKinds) {
    if (std::find(families.begin(), families.end(), kind.family) == families.end()) families.push_back(kind.family);
  }
  return Listed(families);
}

std::string LibraryArchiveFiles() {
  return Listed(Extensions(false)) + " files, and " + Listed(Extensions(true)) + " files that hold a tar";
}

}  // namespace vorlane
