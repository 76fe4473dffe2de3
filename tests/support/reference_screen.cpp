#include "support/reference_screen.h"

namespace vorlane::testing {
namespace {

constexpr int kBorder = 8;

uint32_t Rgb(DacColour dac) {
  auto eight_bits = [](uint8_t six_bits) { return static_cast<uint32_t>(six_bits) * 255 / 63; };
  return eight_bits(dac.red) << 16 | eight_bits(dac.green) << 8 | eight_bits(dac.blue);
}

uint32_t ColourNumber(const VideoHardware& vga, int number) { return Rgb(vga.Dac(vga.AttributePalette(number))); }

uint32_t TextPixel(const VideoHardware& vga, int x, int y) {
  const int column = x / 9, dot = x % 9, row = y / 16, line = y % 16;
  const uint8_t code = vga.TextByte((row * 80 + column) * 2);
  const uint8_t attribute = vga.TextByte((row * 80 + column) * 2 + 1);
  const int background = vga.BlinkEnabled() ? (attribute >> 4) & 7 : attribute >> 4;
  const int foreground = attribute & 15;
  const bool cursor = vga.CursorVisible() && vga.CursorRow() == row && vga.CursorColumn() == column &&
                      line >= (vga.CursorStart() & 31) && line <= (vga.CursorEnd() & 31);
  if (cursor) return ColourNumber(vga, foreground);
  const uint8_t scan_line = vga.Glyph(code)[line];
  bool lit;
  if (dot < 8) {
    lit = (scan_line >> (7 - dot)) & 1;
  } else {
    lit = code >= 0xC0 && code <= 0xDF && (scan_line & 1);
  }
  return ColourNumber(vga, lit ? foreground : background);
}

uint32_t GraphicsPixel(const VideoHardware& vga, int x, int y) {
  int number = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const uint8_t byte = vga.PlaneByte(plane, static_cast<size_t>(y) * 80 + x / 8);
    if (byte & (0x80 >> (x % 8))) number += 1 << plane;
  }
  return ColourNumber(vga, number);
}

}  // namespace

ReferenceScreen ReferenceScreenOf(const VideoHardware& vga) {
  if (vga.Mode() == 0x12) return {640 + 2 * kBorder, 480 + 2 * kBorder};
  return {720 + 2 * kBorder, 400 + 2 * kBorder};
}

uint32_t ReferenceScreen::At(const VideoHardware& vga, int x, int y) const {
  const int picture_x = x - kBorder, picture_y = y - kBorder;
  if (picture_x < 0 || picture_y < 0 || picture_x >= width - 2 * kBorder || picture_y >= height - 2 * kBorder) {
    return Rgb(vga.Dac(vga.BorderColour()));
  }
  return vga.Mode() == 0x12 ? GraphicsPixel(vga, picture_x, picture_y) : TextPixel(vga, picture_x, picture_y);
}

}  // namespace vorlane::testing
