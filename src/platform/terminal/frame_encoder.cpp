#include "platform/terminal/frame_encoder.h"

#include <string>

#include "platform/video/cp437.h"

namespace vorlane {
namespace {

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

size_t Utf8Length(char32_t character) {
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  if (character < 0x10000) return 3;
  return 4;
}

bool IsBright(uint32_t key) { return key != kDefaultColour && key >= 8 && key < 16; }

}  // namespace

void FrameEncoder::Forget() {
  pen_known_ = false;
  cursor_row_ = cursor_column_ = -1;
}

void FrameEncoder::AppendColour(bool foreground, uint32_t key, std::string& out) const {
  if (key == kDefaultColour) {
    out += foreground ? "39" : "49";
    return;
  }
  switch (profile_.colours) {
    case ColourDepth::TrueColour:
      out += foreground ? "38;2;" : "48;2;";
      AppendNumber(out, (key >> 16) & 0xFF);
      out += ';';
      AppendNumber(out, (key >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, key & 0xFF);
      break;
    case ColourDepth::Xterm256:
      out += foreground ? "38;5;" : "48;5;";
      AppendNumber(out, key);
      break;
    case ColourDepth::Ansi16:
      AppendNumber(out, (key < 8 ? (foreground ? 30 : 40) : (foreground ? 90 - 8 : 100 - 8)) + key);
      break;
    case ColourDepth::None:
      out += foreground ? "39" : "49";
      break;
  }
}

void FrameEncoder::AppendPenChange(const Pen& to, std::string& out) const {
  if (pen_known_ && pen_ == to) return;
  auto add = [](std::string& params, std::string_view param) {
    if (!params.empty()) params += ';';
    params += param;
  };
  auto add_styles = [&](std::string& params, uint8_t styles) {
    if (styles & kBold) add(params, "1");
    if (styles & kDim) add(params, "2");
    if (styles & kBlink) add(params, "5");
    if (styles & kReverse) add(params, "7");
  };
  auto add_colour = [&](std::string& params, bool foreground, uint32_t key) {
    if (!params.empty()) params += ';';
    AppendColour(foreground, key, params);
  };

  std::string whole = "0";
  add_styles(whole, to.style);
  if (to.foreground != kDefaultColour) add_colour(whole, true, to.foreground);
  if (to.background != kDefaultColour) add_colour(whole, false, to.background);

  std::string change;
  if (pen_known_) {
    uint8_t added = to.style & ~pen_.style;
    const uint8_t removed = pen_.style & ~to.style;
    // The Linux console makes a bright foreground bold, and only 22 ends that.
    const bool leaves_bright = profile_.colours == ColourDepth::Ansi16 && IsBright(pen_.foreground) &&
                               !IsBright(to.foreground);
    if ((removed & (kBold | kDim)) || leaves_bright) {
      add(change, "22");
      added |= to.style & (kBold | kDim);
    }
    if (removed & kBlink) add(change, "25");
    if (removed & kReverse) add(change, "27");
    add_styles(change, added);
    if (to.foreground != pen_.foreground) add_colour(change, true, to.foreground);
    if (to.background != pen_.background) add_colour(change, false, to.background);
  }
  out += "\x1b[";
  out += !pen_known_ || whole.size() <= change.size() ? whole : change;
  out += 'm';
}

size_t FrameEncoder::PenChangeLength(const Pen& from, const Pen& to) const {
  FrameEncoder scratch(*this);
  scratch.pen_ = from;
  scratch.pen_known_ = true;
  std::string out;
  scratch.AppendPenChange(to, out);
  return out.size();
}

FrameEncoder::Pen FrameEncoder::PenFor(const TerminalCell& cell, const Pen& current) const {
  if (cell.character == U' ' && !(cell.style & kReverse) && pen_known_) {
    return Pen{current.foreground, cell.background, static_cast<uint8_t>(current.style & ~kReverse)};
  }
  return Pen{cell.foreground, cell.background, cell.style};
}

void FrameEncoder::AppendPen(const TerminalCell& cell, std::string& out) {
  const Pen pen{cell.foreground, cell.background, cell.style};
  AppendPenChange(pen, out);
  pen_ = pen;
  pen_known_ = true;
}

void FrameEncoder::AppendCursorPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row > 0 || column > 0) AppendNumber(out, static_cast<unsigned>(row + 1));
  if (column > 0) {
    out += ';';
    AppendNumber(out, static_cast<unsigned>(column + 1));
  }
  out += 'H';
  cursor_row_ = row;
  cursor_column_ = column;
}

std::string FrameEncoder::CursorShapeSequence(CursorStyle style) const {
  switch (profile_.cursor_shapes) {
    case CursorShapes::Decscusr:
      return style == CursorStyle::Block ? "\x1b[1 q" : "\x1b[3 q";
    case CursorShapes::LinuxConsole:
      return style == CursorStyle::Block ? "\x1b[?6c" : "\x1b[?2c";
    case CursorShapes::None:
      break;
  }
  return {};
}

std::string FrameEncoder::CursorShapeReset() const {
  switch (profile_.cursor_shapes) {
    case CursorShapes::Decscusr:
      return "\x1b[0 q";
    case CursorShapes::LinuxConsole:
      return "\x1b[?0c";
    case CursorShapes::None:
      break;
  }
  return {};
}

void FrameEncoder::AppendClear(const TerminalCell& blank, std::string& out) {
  AppendPen(blank, out);
  out += "\x1b[?25l\x1b[2J";
}

void FrameEncoder::AppendCell(const TerminalCell& cell, std::string& out) {
  const Pen pen = PenFor(cell, pen_);
  AppendPenChange(pen, out);
  pen_ = pen;
  pen_known_ = true;
  AppendUtf8(out, cell.character);
  ++cursor_column_;
}

int FrameEncoder::Encode(const TerminalFrame& shown, const TerminalFrame& next, std::string& out) {
  const int rows = next.rows, columns = next.columns;
  auto changed = [&](int row, int column) { return !(next.At(row, column) == shown.At(row, column)); };
  bool hidden_for_drawing = false;
  int runs = 0;

  for (int row = 0; row < rows; ++row) {
    int column = 0;
    while (column < columns) {
      if (!changed(row, column)) {
        ++column;
        continue;
      }
      if (shown.cursor_visible && !hidden_for_drawing) {
        // A terminal without synchronized output would show the cursor
        // running over the screen.
        out += "\x1b[?25l";
        hidden_for_drawing = true;
      }
      ++runs;
      if (cursor_row_ == row) {
        out += "\x1b[";
        if (column > 0) AppendNumber(out, static_cast<unsigned>(column + 1));
        out += 'G';
        cursor_column_ = column;
      } else {
        AppendCursorPosition(row, column, out);
      }
      for (;;) {
        while (column < columns && changed(row, column)) AppendCell(next.At(row, column++), out);
        if (column >= columns) break;
        int gap_end = column;
        while (gap_end < columns && !changed(row, gap_end)) ++gap_end;
        if (gap_end >= columns) break;
        // Through the gap, or over it?
        size_t through = 0;
        Pen pen = pen_;
        for (int i = column; i < gap_end; ++i) {
          const Pen cell_pen = PenFor(next.At(row, i), pen);
          through += PenChangeLength(pen, cell_pen) + Utf8Length(next.At(row, i).character);
          pen = cell_pen;
        }
        through += PenChangeLength(pen, PenFor(next.At(row, gap_end), pen));
        const size_t over =
            3 + std::to_string(gap_end + 1).size() + PenChangeLength(pen_, PenFor(next.At(row, gap_end), pen_));
        if (through > over) break;
        while (column < gap_end) AppendCell(next.At(row, column++), out);
      }
      // A character in the last column leaves the cursor where terminals
      // differ.
      if (cursor_column_ >= columns) cursor_row_ = cursor_column_ = -1;
    }
  }

  const bool cursor_on = shown.cursor_visible && !hidden_for_drawing;
  if (next.cursor_visible) {
    if (!shown.cursor_visible || shown.cursor_style != next.cursor_style) {
      out += CursorShapeSequence(next.cursor_style);
    }
    if (runs > 0 || !cursor_on || cursor_row_ != next.cursor_row || cursor_column_ != next.cursor_column) {
      AppendCursorPosition(next.cursor_row, next.cursor_column, out);
    }
    if (!cursor_on) out += "\x1b[?25h";
  } else if (cursor_on) {
    out += "\x1b[?25l";
  }
  return runs;
}

}  // namespace vorlane
