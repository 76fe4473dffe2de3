#include "describe/diz_text.h"

#include <cstdint>

#include "describe/control_bytes.h"
#include "describe/description.h"
#include "platform/cp437.h"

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

bool InRange(char c, uint8_t low, uint8_t high) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= low && byte <= high;
}

// Where a control string (OSC, DCS, SOS, PM, APC) that starts at from ends:
// after its terminator, ST (ESC \) or BEL, or at the end of the text.
size_t ControlStringEnd(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\x07') return i + 1;
    if (text[i] == kEscape && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
  }
  return text.size();
}

// Where the escape sequence at position (an ESC) ends, by the grammar a
// terminal follows:
// - ESC [ (CSI): parameter bytes 30h to 3Fh, intermediate bytes 20h to 2Fh,
//   a final byte 40h to 7Eh (a byte outside these ends it, and is kept);
// - ESC ] (OSC), ESC P (DCS), ESC X, ESC ^ and ESC _: a string up to ST or BEL;
// - ESC and intermediate bytes 20h to 2Fh (a character set's designation,
//   ESC ( B): up to their final byte 30h to 7Eh;
// - any other ESC takes the one byte after it.
size_t EscapeEnd(std::string_view text, size_t position) {
  size_t end = position + 1;
  if (end >= text.size()) return end;
  const char kind = text[end];
  if (kind == '[') {
    ++end;
    while (end < text.size() && InRange(text[end], 0x20, 0x3F)) ++end;
    return end < text.size() && InRange(text[end], 0x40, 0x7E) ? end + 1 : end;
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') return ControlStringEnd(text, end + 1);
  if (InRange(kind, 0x20, 0x2F)) {
    while (end < text.size() && InRange(text[end], 0x20, 0x2F)) ++end;
    return end < text.size() && InRange(text[end], 0x30, 0x7E) ? end + 1 : end;
  }
  return end + 1;
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> DizLabelText(std::string_view diz) {
  if (diz.size() > kMostDizBytes) diz = diz.substr(0, kMostDizBytes);
  diz = WithoutSauce(diz);
  if (const size_t end = diz.find(kEndOfText); end != std::string_view::npos) diz = diz.substr(0, end);

  // One pass: blanks, line ends and other control bytes become one blank
  // between two words; escape sequences go.
  std::string text;
  bool blank_pending = false;
  for (size_t i = 0; i < diz.size() && text.size() <= kLabelWidth;) {
    const char c = diz[i];
    if (c == kEscape) {
      i = EscapeEnd(diz, i);
      continue;
    }
    ++i;
    if (IsBlankOrLineEnd(c) || IsControlByte(c)) {
      blank_pending = !text.empty();
      continue;
    }
    if (blank_pending) text.push_back(' ');
    blank_pending = false;
    text.push_back(c);
  }
  if (text.empty()) return std::nullopt;

  if (text.size() > kLabelWidth) {
    // The cut keeps the words that end in the label's last ten columns (31
    // to 40): a blank at position kLabelWidth is the boundary right after a
    // full label, one further back shortens it by fewer than
    // kWordBoundaryReach characters.
    const size_t blank = text.rfind(' ', kLabelWidth);
    text.resize(blank != std::string::npos && blank > kLabelWidth - kWordBoundaryReach ? blank : kLabelWidth);
  }
  return text;
}

int DizMemberRank(std::string_view name) {
  if (name.substr(0, 2) == "./") name.remove_prefix(2);
  auto equals = [name](std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      if (AsciiUpper(name[i]) != upper[i]) return false;
    }
    return true;
  };
  if (equals("FILE_ID.DIZ")) return 1;
  if (equals("DESC.SDI")) return 2;
  return 0;
}

}  // namespace vorlane
