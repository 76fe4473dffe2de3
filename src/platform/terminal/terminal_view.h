#pragma once
// What the terminal is to show of the emulated screen: which of its rows fit
// (and the notice when not all do), each cell as the terminal will draw it
// (the colours already as the terminal gets them, so that two frames that
// look the same compare equal).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/screen_frame.h"
#include "platform/terminal/terminal_profile.h"

namespace vorlane {

// A colour key for the terminal's own default colour (SGR 39, 49).
inline constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;

enum CellStyle : uint8_t { kBlink = 1, kBold = 2, kDim = 4, kReverse = 8 };

struct TerminalCell {
  char32_t character = U' ';
  // Colour keys: 0x1000000 | RGB for 24-bit colour, else the palette index
  // (xterm 256 or ANSI 16), or kDefaultColour.
  uint32_t foreground = kDefaultColour, background = kDefaultColour;
  uint8_t style = 0;       // CellStyle bits
  uint8_t unused[3] = {};  // every byte defined: rows compare with memcmp
  bool operator==(const TerminalCell&) const = default;
};
static_assert(sizeof(TerminalCell) == 16);

struct TerminalFrame {
  int rows = 0, columns = 0;
  std::vector<TerminalCell> cells;  // row by row
  bool cursor_visible = false;
  int cursor_row = 0, cursor_column = 0;
  CursorStyle cursor_style = CursorStyle::Underline;

  const TerminalCell& At(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }
};

// Where the emulated screen goes on the terminal. A terminal at least as large
// as the screen shows all of it at its top left. A smaller one shows the
// screen's left columns and as many rows as fit above a notice row; the rows
// in view follow the emulated cursor: they start at the screen's top, unless
// the cursor's row (where the program writes, prompts included) would be
// below them: then they end with it.
struct TerminalLayout {
  int screen_rows = 0, screen_columns = 0;
  int terminal_rows = 0, terminal_columns = 0;
  int first_row = 0;  // the screen row on the terminal's top row
  int view_rows = 0, view_columns = 0;
  bool notice = false;  // the row below the view tells that the terminal is smaller

  int frame_rows() const { return view_rows + (notice ? 1 : 0); }
  bool operator==(const TerminalLayout&) const = default;
};

TerminalLayout LayoutFor(int screen_rows, int screen_columns, int cursor_row, int terminal_rows, int terminal_columns);

// The notice, as plain ASCII: "Terminal smaller than screen 80x25: rows
// 6-24, columns 1-60" (the columns only when they are cut).
std::string NoticeText(const TerminalLayout& layout);

// The terminal colour key of a colour at a colour depth.
uint32_t ColourKey(ColourDepth depth, Rgb rgb);

// The frame the terminal is to show: the rows and columns in view, the colours
// as keys (with no colour: light on dark by intensity, dark on light in
// reverse video, invisible text as a blank), blanks in one form, the notice.
void BuildTerminalFrame(const ScreenFrame& screen, const TerminalLayout& layout, ColourDepth depth,
                        TerminalFrame& frame);

// Where the terminal's cursor belongs at the end: the emulated cursor's cell
// in view, or the nearest one.
void FinalCursorCell(const ScreenFrame& screen, const TerminalLayout& layout, int& row, int& column);

}  // namespace vorlane
