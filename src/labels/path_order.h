#pragma once
// The order of label paths and directory paths: byte by byte as unsigned
// values, the first differing byte decides, a text that is the beginning of
// another sorts first. No case folding: "a:\x" and "A:\X" sort apart.

#include <algorithm>
#include <string_view>

namespace vorlane {

inline bool PathLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace vorlane
