#pragma once
// The directories to list: every labelled directory of the YAPP area, one root
// entry per YAPP directory and the unlabelled directories below them.

#include <array>
#include <string>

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

}  // namespace vorlane
