#pragma once
// The order of label paths and directory paths, the one the sort leaves the
// label file in, the lookup searches it by and the directory table is sorted
// by: byte by byte as unsigned values, the first differing byte decides, a
// text that is the beginning of another sorts first. No case folding:
// "a:\x" and "A:\X" sort apart.

#include <string_view>

namespace vorlane {

// std::char_traits<char> compares characters as unsigned char, so the
// comparison of string views is exactly this order (and a memcmp).
inline bool PathLess(std::string_view a, std::string_view b) { return a < b; }

}  // namespace vorlane
