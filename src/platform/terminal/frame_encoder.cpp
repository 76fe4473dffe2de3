#include "platform/terminal/frame_encoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/video/cp437.h"
#include "platform/terminal/terminal_colour.h"

namespace vorlane {
namespace {

// A colour as the terminal is told it: 24-bit values, or a palette index.
uint32_t ColourKey(ColourDepth depth, Rgb rgb) {
  if (depth == ColourDepth::TrueColour) return 0x1000000u | (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
  return NearestXterm256(rgb);
}

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void AppendColour(std::string& out, bool foreground, uint32_t key) {
  out += foreground ? "38;" : "48;";
  if (key & 0x1000000u) {
    out += "2;";
    AppendNumber(out, (key >> 16) & 0xFF);
    out += ';';
    AppendNumber(out, (key >> 8) & 0xFF);
    out += ';';
    AppendNumber(out, key & 0xFF);
  } else {
    out += "5;";
    AppendNumber(out, key);
  }
}

struct Pen {
  uint32_t foreground = 0, background = 0;
  bool blink = false;
};

bool CursorShown(const ScreenFrame& frame, int terminal_rows, int terminal_columns) {
  return frame.cursor_visible && frame.cursor_row < terminal_rows && frame.cursor_column < terminal_columns;
}

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(row + 1));
  if (column > 0) {
    out += ';';
    AppendNumber(out, static_cast<unsigned>(column + 1));
  }
  out += 'H';
}

}  // namespace

void FrameEncoder::Encode(const ScreenFrame* shown, const ScreenFrame& next, int terminal_rows,
                          int terminal_columns, std::string& out) const {
  const int rows = std::min(next.rows, terminal_rows);
  const int columns = std::min(next.columns, terminal_columns);
  const bool cursor_was_shown = shown != nullptr && CursorShown(*shown, terminal_rows, terminal_columns);
  const bool cursor_shown = CursorShown(next, terminal_rows, terminal_columns);

  bool pen_known = false;
  Pen pen;
  int at_row = -1, at_column = -1;  // where the terminal's cursor is; -1: not known
  bool hidden_for_drawing = false;
  bool drew = false;

  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const ScreenCell& cell = next.At(row, column);
      if (shown != nullptr && shown->At(row, column) == cell) continue;
      drew = true;
      if (cursor_was_shown && !hidden_for_drawing) {
        // A terminal without synchronized output would show the cursor
        // running over the screen.
        out += "\x1b[?25l";
        hidden_for_drawing = true;
      }
      if (at_row == row && at_column >= 0 && column > at_column) {
        out += "\x1b[";
        if (column - at_column > 1) AppendNumber(out, static_cast<unsigned>(column - at_column));
        out += 'C';
      } else if (at_row != row || at_column != column) {
        AppendCursorPosition(out, row, column);
      }

      const Pen want{ColourKey(depth_, cell.foreground), ColourKey(depth_, cell.background), cell.blink};
      if (!pen_known) {
        out += "\x1b[0;";
        if (want.blink) out += "5;";
        AppendColour(out, true, want.foreground);
        out += ';';
        AppendColour(out, false, want.background);
        out += 'm';
      } else if (want.foreground != pen.foreground || want.background != pen.background ||
                 want.blink != pen.blink) {
        out += "\x1b[";
        bool first = true;
        auto separate = [&] {
          if (!first) out += ';';
          first = false;
        };
        if (want.blink != pen.blink) {
          separate();
          out += want.blink ? "5" : "25";
        }
        if (want.foreground != pen.foreground) {
          separate();
          AppendColour(out, true, want.foreground);
        }
        if (want.background != pen.background) {
          separate();
          AppendColour(out, false, want.background);
        }
        out += 'm';
      }
      pen = want;
      pen_known = true;

      AppendUtf8(out, cell.character);
      at_row = row;
      at_column = column + 1;
      // At the terminal's last column the cursor waits to wrap; where it is
      // then depends on the terminal, so it is placed afresh.
      if (at_column >= terminal_columns) at_row = -1;
    }
  }

  const bool cursor_on = cursor_was_shown && !hidden_for_drawing;
  if (cursor_shown) {
    const bool same_place = shown != nullptr && shown->cursor_row == next.cursor_row &&
                            shown->cursor_column == next.cursor_column;
    if (!cursor_was_shown || shown->cursor_style != next.cursor_style) {
      out += next.cursor_style == CursorStyle::Block ? "\x1b[1 q" : "\x1b[3 q";
    }
    if (drew || !cursor_was_shown || !same_place)
      AppendCursorPosition(out, next.cursor_row, next.cursor_column);
    if (!cursor_on) out += "\x1b[?25h";
  } else if (cursor_on) {
    out += "\x1b[?25l";
  }
}

}  // namespace vorlane
