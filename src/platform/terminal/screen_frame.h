#pragma once
// The emulated screen as a terminal can show it: a grid of character cells,
// each one Unicode character in a foreground and a background colour (the
// colours as the DAC makes them), blinking or not, and the cursor.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/terminal/glyph_look.h"
#include "platform/video/vga.h"

namespace vorlane {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

struct ScreenCell {
  char32_t character = U' ';
  Rgb foreground, background;
  bool blink = false;
  bool operator==(const ScreenCell&) const = default;
};

enum class CursorStyle { Underline, Block };

struct ScreenFrame {
  int columns = 0, rows = 0;
  std::vector<ScreenCell> cells;  // row by row
  bool cursor_visible = false;
  int cursor_row = 0, cursor_column = 0;
  CursorStyle cursor_style = CursorStyle::Underline;

  const ScreenCell& At(int row, int column) const {
    return cells[static_cast<size_t>(row) * columns + column];
  }
};

// The colour a colour number (0 to 15) has on the screen: through the
// attribute palette to the DAC entry, its 6-bit values widened to 8 bits.
Rgb ScreenColour(const VideoHardware& vga, int colour_number);

// Text modes: the 80x25 cells of the first page of text memory, each code
// shown by the character that looks like its current glyph.
// Mode 12h: 80x30 cells of 8x16 pixels; a cell that is one BIOS glyph in one
// colour over another is that character, any other cell a half block with the
// mean colours of its upper and lower halves.
void BuildScreenFrame(const VideoHardware& vga, GlyphLook& look, ScreenFrame& frame);

}  // namespace vorlane
