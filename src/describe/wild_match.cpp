#include "describe/wild_match.h"

#include <cstddef>

#include "platform/cp437.h"

namespace vorlane {

namespace {

constexpr size_t kNamePart = 8;
constexpr size_t kExtensionStart = 9;
constexpr size_t kExtensionPart = 3;

// Fills one part (first, width) from text starting at i; returns where the
// next part's text starts. A part ends at a ".", which is used up; a "*" or
// a full part skips the text through the next ".".
size_t FillPart(WildLayout& layout, size_t first, size_t width, std::string_view text, size_t i) {
  size_t filled = 0;
  while (filled < width) {
    if (i >= text.size()) return i;  // the rest stays NUL
    const char c = text[i];
    if (c == '.') return i + 1;
    if (c == '*') {
      for (; filled < width; ++filled) layout[first + filled] = '*';
      break;
    }
    layout[first + filled++] = AsciiUpper(c);
    ++i;
  }
  const size_t dot = text.find('.', i);
  return dot == std::string_view::npos ? text.size() : dot + 1;
}

}  // namespace

WildLayout LayOutWildName(std::string_view text) {
  WildLayout layout{};
  layout[kNamePart] = '.';
  size_t i = 0;
  if (!text.empty() && text[0] == '.') {
    // ".TXT": any name with that extension.
    for (size_t k = 0; k < kNamePart; ++k) layout[k] = '*';
    i = 1;
  } else {
    i = FillPart(layout, 0, kNamePart, text, 0);
  }
  FillPart(layout, kExtensionStart, kExtensionPart, text, i);
  return layout;
}

bool WildMatch(std::string_view pattern, std::string_view name) {
  const WildLayout wanted = LayOutWildName(pattern);
  const WildLayout given = LayOutWildName(name);
  for (size_t k = 0; k < wanted.size(); ++k) {
    if (wanted[k] == '*') continue;
    if (wanted[k] == '?' ? given[k] == '\0' : wanted[k] != given[k]) return false;
  }
  return true;
}

}  // namespace vorlane
