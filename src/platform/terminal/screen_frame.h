#pragma once
// The emulated screen as a terminal can show it: a grid of character cells,
// each one Unicode character in a foreground and a background colour (the
// colours as the DAC makes them), blinking or not, and the cursor.

#include <array>
#include <cstdint>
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
  int cursor_row = 0, cursor_column = 0;  // where the BIOS cursor is, shown or not
  CursorStyle cursor_style = CursorStyle::Underline;

  const ScreenCell& At(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }
};

// The colour a colour number (0 to 15) has on the screen: through the
// attribute palette to the DAC entry, its 6-bit values widened to 8 bits.
Rgb ScreenColour(const VideoHardware& vga, int colour_number);

// Builds the frame of the model as it is now.
// Text modes: the 80x25 cells of the first page of text memory, each code
// shown by the character that looks like its current glyph.
// Mode 12h: 80x30 cells of 8x16 pixels; a cell that is one BIOS glyph in one
// colour over another is that character, any other cell a half block with the
// mean colours of its upper and lower halves. Only the cells whose pixels
// changed since the last frame are looked at again (a picture is drawn a few
// bytes at a time, and the frames come meanwhile); a palette change (a fade)
// only recolours the cells from what they were found to hold.
class ScreenFrameBuilder {
 public:
  const ScreenFrame& Build(const VideoHardware& vga, GlyphLook& look);

 private:
  // What a mode 12h cell holds, apart from the colours' values.
  struct CellShape {
    char32_t character = U' ';
    uint8_t foreground = 0, background = 0;    // colour numbers, unless mixed
    bool mixed = false;                        // a half block in the mean colours of its halves
    std::array<uint8_t, 16> upper{}, lower{};  // pixels of each colour in the halves
  };

  void BuildText(const VideoHardware& vga, GlyphLook& look, const std::array<Rgb, 16>& colours);
  void BuildGraphics(const VideoHardware& vga, const GlyphLook& look, const std::array<Rgb, 16>& colours);

  ScreenFrame frame_;
  bool graphics_known_ = false;  // planes_ and shapes_ hold the last mode 12h frame
  std::vector<uint8_t> planes_;  // the four planes as last seen, plane after plane
  std::vector<CellShape> shapes_;
  std::vector<uint8_t> changed_;  // per cell: its pixels changed since the last frame
  std::array<Rgb, 16> graphics_colours_{};
};

}  // namespace vorlane
