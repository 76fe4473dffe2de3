#pragma once
// The directories to list: every labelled directory of the YAPP area, one root
// entry per YAPP directory and the unlabelled directories below them.

#include <array>
#include <string>
#include <string_view>

namespace vorlane {

struct DirTableEntry {
  std::string RealPath;  // the directory's DOS path, at most 80 characters
  std::string YappPath;  // its path in YAPP form, at most 80 characters
  std::string DirLabel;  // its label, at most 40 characters
};

inline constexpr int kDirTableCapacity = 130;
inline constexpr size_t kDirPathLimit = 80;
inline constexpr size_t kDirLabelLimit = 40;

// Entries are numbered from 1 as in the table's own terms; DirTable[0] is unused.
using DirTableArray = std::array<DirTableEntry, kDirTableCapacity + 1>;

// An entry with each text cut to its field's limit.
inline DirTableEntry MakeDirEntry(std::string_view real_path, std::string_view yapp_path, std::string_view dir_label) {
  return DirTableEntry{std::string(real_path.substr(0, kDirPathLimit)), std::string(yapp_path.substr(0, kDirPathLimit)),
                       std::string(dir_label.substr(0, kDirLabelLimit))};
}

}  // namespace vorlane
