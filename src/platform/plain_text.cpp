#include "platform/plain_text.h"

#include "platform/cp437.h"

namespace vorlane {
namespace {

constexpr int kRows = 25;

// The codes whose BIOS glyph is empty.
bool IsBlank(uint8_t code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

}  // namespace

std::string PlainLineToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    switch (byte) {
      case '\r':
      case '\n':
      case '\b':
        out += c;
        break;
      case 0x07:
        break;
      default:
        AppendUtf8(out, Cp437ToUnicode(byte));
        break;
    }
  }
  return out;
}

std::string TextScreenLines(const VideoHardware& vga, int left_out) {
  std::string out;
  if (vga.Mode() == kGraphicsMode) return out;
  for (int row = 0; row < kRows; ++row) {
    if (row == left_out) continue;
    int end = kColumns;
    while (end > 0 && IsBlank(vga.TextByte((static_cast<size_t>(row) * kColumns + end - 1) * 2))) --end;
    if (end == 0) continue;
    for (int column = 0; column < end; ++column) {
      AppendUtf8(out, Cp437ToUnicode(vga.TextByte((static_cast<size_t>(row) * kColumns + column) * 2)));
    }
    out += '\n';
  }
  return out;
}

}  // namespace vorlane
