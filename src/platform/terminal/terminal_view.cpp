/*
 * Turns the emulated screen into the cells a terminal of a given size and colour depth can show.
 * LayoutFor first decides which rows and columns are visible and whether a notice row is needed.
 * BuildTerminalFrame then follows that layout, reducing colours to keys or, without colour, to
 * text styles. FinalCursorCell uses the same layout to find a cursor cell inside the view.
 */
#include "platform/terminal/terminal_view.h"

#include <algorithm>
#include <cstdlib>

#include "platform/terminal/terminal_colour.h"

namespace vorlane {
namespace {

// With no colour, text whose colours are this close in brightness cannot be
// read on the screen either (a fade on its way to black).
constexpr int kInvisibleContrast = 24;

// The key of the last colour asked for: cells come in runs of the same colours.
struct KeyCache {
  ColourDepth depth;
  Rgb rgb[2];
  uint32_t key[2];
  // Without this, a first colour equal to the initial rgb would return a key that was never
  // computed.
  bool valid[2] = {false, false};
  uint32_t Get(int slot, Rgb colour) {
    if (!valid[slot] || rgb[slot] != colour) {
      rgb[slot] = colour;
      key[slot] = ColourKey(depth, colour);
      valid[slot] = true;
    }
    return key[slot];
  }
};

bool IsBlank(char32_t character) { return character == U' ' || character == U'\u00A0'; }

// Brightness stands in for colour: paper brighter than ink becomes reverse video, otherwise the
// ink alone picks bold (200 and up), dim (below 100) or plain. Ink 85 on paper 0 is dim; ink 0 on
// paper 170 is reversed.
TerminalCell Monochrome(const ScreenCell& cell) {
  TerminalCell out;
  out.character = cell.character;
  const int ink = Luminance(cell.foreground), paper = Luminance(cell.background);
  // A difference of 23 is blanked, 24 is shown. The blank keeps bright paper through reverse
  // video, and blink is dropped.
  if (std::abs(ink - paper) < kInvisibleContrast) {
    out.character = U' ';
    if (paper >= 128) out.style = kReverse;
    return out;
  }
  if (paper > ink) {
    out.style = kReverse;
  } else if (ink >= 200) {
    out.style = kBold;
  } else if (ink < 100) {
    out.style = kDim;
  }
  if (cell.blink) out.style |= kBlink;
  return out;
}

}  // namespace

TerminalLayout LayoutFor(int screen_rows, int screen_columns, int cursor_row, int terminal_rows, int terminal_columns) {
  TerminalLayout layout;
  layout.screen_rows = screen_rows;
  layout.screen_columns = screen_columns;
  layout.terminal_rows = std::max(terminal_rows, 1);
  layout.terminal_columns = std::max(terminal_columns, 1);
  layout.view_columns = std::min(screen_columns, layout.terminal_columns);
  // An exact fit needs no notice. A 25x80 screen on 30 rows of 60 columns keeps its 25 rows and
  // gets the notice below; on 25 rows of 60 columns it gives up one row for it. A single terminal
  // row goes to the screen, without a notice.
  if (layout.terminal_rows >= screen_rows && layout.terminal_columns >= screen_columns) {
    layout.view_rows = screen_rows;
  } else if (layout.terminal_rows > screen_rows) {
    layout.view_rows = screen_rows;
    layout.notice = true;
  } else if (layout.terminal_rows >= 2) {
    layout.view_rows = layout.terminal_rows - 1;
    layout.notice = true;
  } else {
    layout.view_rows = 1;
  }
  // Scrolls just far enough to put the cursor on the last visible row, within the screen. With 25
  // screen rows, 19 visible and the cursor on row 24, the view starts at row 6; with the cursor on
  // row 10, -8 is clamped to 0.
  layout.first_row = std::clamp(cursor_row - layout.view_rows + 1, 0, screen_rows - layout.view_rows);
  return layout;
}

std::string NoticeText(const TerminalLayout& layout) {
  std::string text = "Terminal smaller than screen " + std::to_string(layout.screen_columns) + "x" +
                     std::to_string(layout.screen_rows) + ": rows " + std::to_string(layout.first_row + 1) + "-" +
                     std::to_string(layout.first_row + layout.view_rows);
  if (layout.view_columns < layout.screen_columns) text += ", columns 1-" + std::to_string(layout.view_columns);
  return text;
}

uint32_t ColourKey(ColourDepth depth, Rgb rgb) {
  switch (depth) {
    case ColourDepth::TrueColour:
      // The bit above the 24 colour bits keeps these keys apart from palette indices: black is
      // 0x1000000, not index 0.
      return 0x1000000u | (static_cast<uint32_t>(rgb.red) << 16) | (static_cast<uint32_t>(rgb.green) << 8) | rgb.blue;
    case ColourDepth::Xterm256:
      return NearestXterm256(rgb);
    case ColourDepth::Ansi16:
      return NearestAnsi16(rgb);
    case ColourDepth::None:
      break;
  }
  return kDefaultColour;
}

void BuildTerminalFrame(const ScreenFrame& screen, const TerminalLayout& layout, ColourDepth depth,
                        TerminalFrame& frame) {
  const int columns = layout.view_columns;
  frame.rows = layout.frame_rows();
  frame.columns = columns;
  // A reused frame keeps its old cells through the resize, so every cell has to be written below.
  frame.cells.resize(static_cast<size_t>(frame.rows) * columns);
  KeyCache keys{depth, {}, {}};
  for (int row = 0; row < layout.view_rows; ++row) {
    // Only rows scroll; the view starts at column 0 in each.
    const ScreenCell* in = &screen.At(layout.first_row + row, 0);
    TerminalCell* out = frame.cells.data() + static_cast<size_t>(row) * columns;
    for (int column = 0; column < columns; ++column) {
      const ScreenCell& cell = in[column];
      // Field by field: a cell built aside and copied whole costs a stall
      // on every cell.
      TerminalCell& shown = out[column];
      if (depth == ColourDepth::None) {
        shown = Monochrome(cell);
      } else {
        shown.character = cell.character;
        shown.foreground = keys.Get(0, cell.foreground);
        shown.background = keys.Get(1, cell.background);
        shown.style = cell.blink ? kBlink : 0;
      }
      // A blank shows only its background, whatever else it has.
      if (IsBlank(shown.character)) {
        shown.character = U' ';
        shown.foreground = shown.background;
        shown.style &= kReverse;
      }
    }
  }
  if (layout.notice) {
    std::fill(frame.cells.begin() + static_cast<ptrdiff_t>(layout.view_rows) * columns, frame.cells.end(),
              TerminalCell{});
    const std::string text = NoticeText(layout);
    TerminalCell* notice = frame.cells.data() + static_cast<size_t>(layout.view_rows) * frame.columns;
    // A notice wider than the frame is cut off, not wrapped.
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(frame.columns); ++i) {
      notice[i] = TerminalCell{static_cast<char32_t>(text[i]), kDefaultColour, kDefaultColour, kReverse};
    }
  }
  const int cursor_row = screen.cursor_row - layout.first_row;
  // The cursor can lie right of a narrow view, or outside its rows. It is then hidden, though its
  // position is still stored unclamped.
  frame.cursor_visible = screen.cursor_visible && cursor_row >= 0 && cursor_row < layout.view_rows &&
                         screen.cursor_column >= 0 && screen.cursor_column < layout.view_columns;
  frame.cursor_row = cursor_row;
  frame.cursor_column = screen.cursor_column;
  frame.cursor_style = screen.cursor_style;
}

void FinalCursorCell(const ScreenFrame& screen, const TerminalLayout& layout, int& row, int& column) {
  // Unlike the frame's cursor, this one is pulled to the nearest visible cell. The inner max keeps
  // the upper bound from falling below 0 for an empty view, which std::clamp does not allow.
  row = std::clamp(screen.cursor_row - layout.first_row, 0, std::max(layout.view_rows - 1, 0));
  column = std::clamp(screen.cursor_column, 0, std::max(layout.view_columns - 1, 0));
}

}  // namespace vorlane
