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

TerminalCell Monochrome(const ScreenCell& cell) {
  TerminalCell out;
  out.character = cell.character;
  const int ink = Luminance(cell.foreground), paper = Luminance(cell.background);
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

TerminalLayout LayoutFor(int screen_rows, int screen_columns, int cursor_row, int terminal_rows,
                         int terminal_columns) {
  TerminalLayout layout;
  layout.screen_rows = screen_rows;
  layout.screen_columns = screen_columns;
  layout.terminal_rows = std::max(terminal_rows, 1);
  layout.terminal_columns = std::max(terminal_columns, 1);
  layout.view_columns = std::min(screen_columns, layout.terminal_columns);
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
  layout.first_row = std::clamp(cursor_row - layout.view_rows + 1, 0, screen_rows - layout.view_rows);
  return layout;
}

std::string NoticeText(const TerminalLayout& layout) {
  std::string text = "Terminal smaller than screen " + std::to_string(layout.screen_columns) + "x" +
                     std::to_string(layout.screen_rows) + ": rows " + std::to_string(layout.first_row + 1) +
                     "-" + std::to_string(layout.first_row + layout.view_rows);
  if (layout.view_columns < layout.screen_columns) text += ", columns 1-" + std::to_string(layout.view_columns);
  return text;
}

uint32_t ColourKey(ColourDepth depth, Rgb rgb) {
  switch (depth) {
    case ColourDepth::TrueColour:
      return 0x1000000u | (static_cast<uint32_t>(rgb.red) << 16) | (static_cast<uint32_t>(rgb.green) << 8) |
             rgb.blue;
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
  frame.rows = layout.frame_rows();
  frame.columns = layout.view_columns;
  frame.cells.assign(static_cast<size_t>(frame.rows) * frame.columns, TerminalCell{});
  KeyCache keys{depth, {}, {}};
  for (int row = 0; row < layout.view_rows; ++row) {
    for (int column = 0; column < layout.view_columns; ++column) {
      const ScreenCell& cell = screen.At(layout.first_row + row, column);
      TerminalCell& out = frame.cells[static_cast<size_t>(row) * frame.columns + column];
      if (depth == ColourDepth::None) {
        out = Monochrome(cell);
      } else {
        out.character = cell.character;
        out.foreground = keys.Get(0, cell.foreground);
        out.background = keys.Get(1, cell.background);
        out.style = cell.blink ? kBlink : 0;
      }
      // A blank shows only its background, whatever else it has.
      if (IsBlank(out.character)) {
        out.character = U' ';
        out.foreground = out.background;
        out.style &= kReverse;
      }
    }
  }
  if (layout.notice) {
    const std::string text = NoticeText(layout);
    TerminalCell* notice = frame.cells.data() + static_cast<size_t>(layout.view_rows) * frame.columns;
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(frame.columns); ++i) {
      notice[i] = TerminalCell{static_cast<char32_t>(text[i]), kDefaultColour, kDefaultColour, kReverse};
    }
  }
  const int cursor_row = screen.cursor_row - layout.first_row;
  frame.cursor_visible = screen.cursor_visible && cursor_row >= 0 && cursor_row < layout.view_rows &&
                         screen.cursor_column >= 0 && screen.cursor_column < layout.view_columns;
  frame.cursor_row = cursor_row;
  frame.cursor_column = screen.cursor_column;
  frame.cursor_style = screen.cursor_style;
}

void FinalCursorCell(const ScreenFrame& screen, const TerminalLayout& layout, int& row, int& column) {
  row = std::clamp(screen.cursor_row - layout.first_row, 0, std::max(layout.view_rows - 1, 0));
  column = std::clamp(screen.cursor_column, 0, std::max(layout.view_columns - 1, 0));
}

}  // namespace vorlane
