#pragma once
// The order of label paths and directory paths, the one the sort leaves the
// label file in, the lookup searches it by and the directory table is sorted
// by: byte by byte as unsigned values, the first differing byte decides, a
// text that is the beginning of another sorts first. No case folding:
// "a:\x" and "A:\X" sort apart. On the Linux FBB, which finds a label's
// path ignoring the case of its letters (aff_liste_labels and
// long_filename in its src/yapp.c and src/ibm.c, strcmpi: ASCII letters
// only), the same order over the paths with a-z taken as A-Z.

#include <string_view>

#include "platform/cp437.h"

namespace vorlane {

// std::char_traits<char> compares characters as unsigned char, so the
// comparison of string views is exactly this order (and a memcmp).
inline bool PathLess(std::string_view a, std::string_view b) { return a < b; }

enum class PathCase { Exact, Ignored };

inline char PathFold(char c) { return AsciiUpper(c); }

inline bool PathLess(std::string_view a, std::string_view b, PathCase letters) {
  if (letters == PathCase::Exact) return a < b;
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(PathFold(a[i]));
    const auto y = static_cast<unsigned char>(PathFold(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

inline bool PathEqual(std::string_view a, std::string_view b, PathCase letters) {
  return a.size() == b.size() && !PathLess(a, b, letters) && !PathLess(b, a, letters);
}

}  // namespace vorlane
