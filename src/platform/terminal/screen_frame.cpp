#include "platform/terminal/screen_frame.h"

#include <array>
#include <bit>

#include "platform/video/cp437.h"

namespace vorlane {
namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';

uint8_t Widen(uint8_t six_bits) { return static_cast<uint8_t>(six_bits * 255 / 63); }

void BuildTextFrame(const VideoHardware& vga, GlyphLook& look, const std::array<Rgb, 16>& colours,
                    ScreenFrame& frame) {
  frame.rows = kTextRows;
  frame.cells.resize(static_cast<size_t>(kColumns) * kTextRows);
  const bool blink = vga.BlinkEnabled();
  for (int cell = 0; cell < kColumns * kTextRows; ++cell) {
    const uint8_t code = vga.TextByte(static_cast<size_t>(cell) * 2);
    const uint8_t attribute = vga.TextByte(static_cast<size_t>(cell) * 2 + 1);
    ScreenCell& out = frame.cells[cell];
    out.character = look.CharacterFor(code, vga.Glyph(code));
    out.foreground = colours[attribute & 0x0F];
    // Bit 7 either blinks (then the background has only three bits) or
    // brightens the background.
    out.background = colours[blink ? (attribute >> 4) & 0x07 : attribute >> 4];
    out.blink = blink && (attribute & 0x80) != 0;
  }
  const int row = vga.CursorRow(), column = vga.CursorColumn();
  frame.cursor_visible =
      vga.CursorVisible() && row >= 0 && row < kTextRows && column >= 0 && column < kColumns;
  frame.cursor_row = row;
  frame.cursor_column = column;
  const int height = (vga.CursorEnd() & 0x1F) - (vga.CursorStart() & 0x1F) + 1;
  frame.cursor_style = height >= 8 ? CursorStyle::Block : CursorStyle::Underline;
}

// The 16 scan lines of one 8x16 cell of mode 12h, one byte per plane and line.
struct CellPlanes {
  std::array<std::array<uint8_t, 4>, kCellHeight> lines;

  // The pixels of one line that have the colour, as a bit mask.
  uint8_t Mask(int line, int colour) const {
    uint8_t mask = 0xFF;
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t bits = lines[line][plane];
      mask &= ((colour >> plane) & 1) ? bits : static_cast<uint8_t>(~bits);
    }
    return mask;
  }
  int ColourAt(int line, int bit) const {
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) colour |= ((lines[line][plane] >> bit) & 1) << plane;
    return colour;
  }
};

Rgb Mean(const std::array<Rgb, 16>& colours, const std::array<int, 16>& counts) {
  unsigned red = 0, green = 0, blue = 0, total = 0;
  for (int colour = 0; colour < 16; ++colour) {
    const unsigned n = static_cast<unsigned>(counts[colour]);
    red += colours[colour].red * n;
    green += colours[colour].green * n;
    blue += colours[colour].blue * n;
    total += n;
  }
  if (total == 0) return {};
  return Rgb{static_cast<uint8_t>((red + total / 2) / total),
             static_cast<uint8_t>((green + total / 2) / total),
             static_cast<uint8_t>((blue + total / 2) / total)};
}

ScreenCell GraphicsCell(const CellPlanes& planes, const GlyphLook& look, const std::array<Rgb, 16>& colours) {
  const int first = planes.ColourAt(0, 7);
  GlyphBits first_mask{};
  int second = -1;
  for (size_t line = 0; line < first_mask.size(); ++line) {
    const uint8_t mask = planes.Mask(static_cast<int>(line), first);
    first_mask[line] = mask;
    if (second < 0 && mask != 0xFF) {
      second = planes.ColourAt(static_cast<int>(line),
                               std::countr_zero(static_cast<unsigned>(static_cast<uint8_t>(~mask))));
    }
  }
  if (second < 0) return ScreenCell{U' ', colours[first], colours[first], false};

  GlyphBits second_mask{};
  bool two_colours = true;
  int first_pixels = 0;
  for (int line = 0; line < kCellHeight; ++line) {
    second_mask[line] = planes.Mask(line, second);
    if ((first_mask[line] | second_mask[line]) != 0xFF) two_colours = false;
    first_pixels += std::popcount(static_cast<unsigned>(first_mask[line]));
  }
  if (two_colours) {
    // Text has fewer lit pixels than background, so the colour with fewer
    // pixels is tried as the foreground first.
    const bool first_is_foreground = first_pixels <= 64;
    const int foregrounds[2] = {first_is_foreground ? first : second, first_is_foreground ? second : first};
    for (int foreground : foregrounds) {
      const GlyphBits& mask = foreground == first ? first_mask : second_mask;
      if (auto code = look.BiosCodeOf(mask)) {
        const int background = foreground == first ? second : first;
        return ScreenCell{Cp437ToUnicode(*code), colours[foreground], colours[background], false};
      }
    }
  }

  std::array<int, 16> upper{}, lower{};
  for (int line = 0; line < kCellHeight; ++line) {
    auto& counts = line < kCellHeight / 2 ? upper : lower;
    for (int colour = 0; colour < 16; ++colour)
      counts[colour] += std::popcount(static_cast<unsigned>(planes.Mask(line, colour)));
  }
  return ScreenCell{kUpperHalfBlock, Mean(colours, upper), Mean(colours, lower), false};
}

void BuildGraphicsFrame(const VideoHardware& vga, const GlyphLook& look, const std::array<Rgb, 16>& colours,
                        ScreenFrame& frame) {
  frame.rows = kGraphicsRows;
  frame.cells.resize(static_cast<size_t>(kColumns) * kGraphicsRows);
  CellPlanes planes;
  for (int row = 0; row < kGraphicsRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      for (int line = 0; line < kCellHeight; ++line) {
        const size_t offset = static_cast<size_t>(row * kCellHeight + line) * kBytesPerScanLine + column;
        for (int plane = 0; plane < 4; ++plane) planes.lines[line][plane] = vga.PlaneByte(plane, offset);
      }
      frame.cells[static_cast<size_t>(row) * kColumns + column] = GraphicsCell(planes, look, colours);
    }
  }
  // Mode 12h has no hardware cursor.
  frame.cursor_visible = false;
  frame.cursor_row = vga.CursorRow();
  frame.cursor_column = vga.CursorColumn();
  frame.cursor_style = CursorStyle::Underline;
}

}  // namespace

Rgb ScreenColour(const VideoHardware& vga, int colour_number) {
  const DacColour dac = vga.Dac(vga.AttributePalette(colour_number & 15));
  return Rgb{Widen(dac.red), Widen(dac.green), Widen(dac.blue)};
}

void BuildScreenFrame(const VideoHardware& vga, GlyphLook& look, ScreenFrame& frame) {
  std::array<Rgb, 16> colours;
  for (int colour = 0; colour < 16; ++colour) colours[colour] = ScreenColour(vga, colour);
  frame.columns = kColumns;
  if (vga.Mode() == kGraphicsMode) {
    BuildGraphicsFrame(vga, look, colours, frame);
  } else {
    BuildTextFrame(vga, look, colours, frame);
  }
}

}  // namespace vorlane
