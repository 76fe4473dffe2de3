#include "describe/diz_text.h"

#include <cstdint>

#include "describe/control_bytes.h"
#include "describe/description.h"

namespace vorlane {
namespace {

constexpr size_t kLabelWidth = kDescriptionWidth;
constexpr size_t kWordBoundaryReach = 10;  // a cut at a blank looks back this far
constexpr size_t kSauceSize = 128;
constexpr size_t kCommentLineSize = 64;
constexpr char kEscape = '\x1B';
constexpr char kEndOfText = '\x1A';  // Ctrl-Z: DOS's end of a text file, and SAUCE's

// The bytes in front of a SAUCE record: "SAUCE00" 128 bytes from the end,
// with its comment block ("COMNT" and 64 bytes per line, the count at offset
// 104) in front of it when that is there.
std::string_view WithoutSauce(std::string_view text) {
  if (text.size() < kSauceSize) return text;
  const size_t sauce = text.size() - kSauceSize;
  if (text.substr(sauce, 7) != "SAUCE00") return text;
  const auto comment_lines = static_cast<uint8_t>(text[sauce + 104]);
  const size_t comment_size = 5 + kCommentLineSize * comment_lines;
  if (comment_lines > 0 && comment_size <= sauce && text.substr(sauce - comment_size, 5) == "COMNT") {
    return text.substr(0, sauce - comment_size);
  }
  return text.substr(0, sauce);
}

// Where the escape sequence at position (an ESC) ends: ESC [ takes its
// parameter and intermediate bytes (20h to 3Fh) up to a final byte (40h to
// 7Eh); any other ESC takes the one byte after it.
size_t EscapeEnd(std::string_view text, size_t position) {
  size_t end = position + 1;
  if (end < text.size() && text[end] == '[') {
    ++end;
    while (end < text.size() && static_cast<uint8_t>(text[end]) >= 0x20 && static_cast<uint8_t>(text[end]) <= 0x3F) {
      ++end;
    }
  }
  return end < text.size() ? end + 1 : end;
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> DizLabelText(std::string_view diz) {
  if (diz.size() > kMostDizBytes) diz = diz.substr(0, kMostDizBytes);
  diz = WithoutSauce(diz);
  if (const size_t end = diz.find(kEndOfText); end != std::string_view::npos) diz = diz.substr(0, end);

  // One pass: blanks and line ends become one blank between two words,
  // escape sequences and other control bytes go.
  std::string text;
  bool blank_pending = false;
  for (size_t i = 0; i < diz.size() && text.size() <= kLabelWidth;) {
    const char c = diz[i];
    if (c == kEscape) {
      i = EscapeEnd(diz, i);
      continue;
    }
    ++i;
    if (IsBlankOrLineEnd(c)) {
      blank_pending = !text.empty();
      continue;
    }
    if (IsControlByte(c)) continue;
    if (blank_pending) text.push_back(' ');
    blank_pending = false;
    text.push_back(c);
  }
  if (text.empty()) return std::nullopt;

  if (text.size() > kLabelWidth) {
    // A blank at position kLabelWidth is the boundary right after a full
    // label; one further back shortens it by at most kWordBoundaryReach.
    const size_t blank = text.rfind(' ', kLabelWidth);
    text.resize(blank != std::string::npos && blank >= kLabelWidth - kWordBoundaryReach ? blank : kLabelWidth);
  }
  return text;
}

int DizMemberRank(std::string_view name) {
  if (name.substr(0, 2) == "./") name.remove_prefix(2);
  auto equals = [name](std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
      if (c != upper[i]) return false;
    }
    return true;
  };
  if (equals("FILE_ID.DIZ")) return 1;
  if (equals("DESC.SDI")) return 2;
  return 0;
}

}  // namespace vorlane
