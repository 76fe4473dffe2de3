#include "platform/terminal/frame_encoder.h"

#include <cstring>
#include <string>

#include "platform/cp437.h"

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

// The parameters of one SGR sequence, built on the stack: a frame of a busy
// picture changes colours at nearly every cell.
class FrameEncoder::Params {
 public:
  void Add(std::string_view param) {
    Separate();
    Append(param);
  }
  void AddNumber(unsigned n) {
    Separate();
    AppendNumber(n);
  }
  void Append(std::string_view text) {
    for (char c : text) Put(c);
  }
  void AppendNumber(unsigned n) {
    char digits[10];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (count > 0) Put(digits[--count]);
  }
  void Separate() {
    if (size_ > 0) Put(';');
  }
  size_t size() const { return size_; }
  std::string_view text() const { return std::string_view(data_, size_); }

 private:
  void Put(char c) {
    if (size_ < sizeof data_) data_[size_++] = c;
  }
  char data_[96];
  size_t size_ = 0;
};

void FrameEncoder::Forget() {
  pen_known_ = false;
  cursor_row_ = cursor_column_ = -1;
}

void FrameEncoder::AddColour(bool foreground, uint32_t key, Params& params) const {
  params.Separate();
  if (key == kDefaultColour) {
    params.Append(foreground ? "39" : "49");
    return;
  }
  switch (profile_.colours) {
    case ColourDepth::TrueColour:
      params.Append(foreground ? "38;2;" : "48;2;");
      params.AppendNumber((key >> 16) & 0xFF);
      params.AddNumber((key >> 8) & 0xFF);
      params.AddNumber(key & 0xFF);
      break;
    case ColourDepth::Xterm256:
      params.Append(foreground ? "38;5;" : "48;5;");
      params.AppendNumber(key);
      break;
    case ColourDepth::Ansi16:
      params.AppendNumber((key < 8 ? (foreground ? 30 : 40) : (foreground ? 90 - 8 : 100 - 8)) + key);
      break;
    case ColourDepth::None:
      params.Append(foreground ? "39" : "49");
      break;
  }
}

void FrameEncoder::PenChange(const Pen* from, const Pen& to, Params& out) const {
  auto add_styles = [](Params& params, uint8_t styles) {
    if (styles & kBold) params.Add("1");
    if (styles & kDim) params.Add("2");
    if (styles & kBlink) params.Add("5");
    if (styles & kReverse) params.Add("7");
  };
  Params whole;
  whole.Add("0");
  add_styles(whole, to.style);
  if (to.foreground != kDefaultColour) AddColour(true, to.foreground, whole);
  if (to.background != kDefaultColour) AddColour(false, to.background, whole);
  if (from == nullptr) {
    out = whole;
    return;
  }
  Params change;
  uint8_t added = to.style & ~from->style;
  const uint8_t removed = from->style & ~to.style;
  // The Linux console makes a bright foreground bold, and only 22 ends that.
  const bool leaves_bright =
      profile_.colours == ColourDepth::Ansi16 && IsBright(from->foreground) && !IsBright(to.foreground);
  if ((removed & (kBold | kDim)) || leaves_bright) {
    change.Add("22");
    added |= to.style & (kBold | kDim);
  }
  if (removed & kBlink) change.Add("25");
  if (removed & kReverse) change.Add("27");
  add_styles(change, added);
  if (to.foreground != from->foreground) AddColour(true, to.foreground, change);
  if (to.background != from->background) AddColour(false, to.background, change);
  out = whole.size() <= change.size() ? whole : change;
}

void FrameEncoder::AppendPenChange(const Pen& to, std::string& out) const {
  if (pen_known_ && pen_ == to) return;
  Params params;
  PenChange(pen_known_ ? &pen_ : nullptr, to, params);
  out += "\x1b[";
  out += params.text();
  out += 'm';
}

size_t FrameEncoder::PenChangeLength(const Pen& from, const Pen& to) const {
  if (from == to) return 0;
  Params params;
  PenChange(&from, to, params);
  return params.size() + 3;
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
    if (std::memcmp(&next.At(row, 0), &shown.At(row, 0), sizeof(TerminalCell) * static_cast<size_t>(columns)) == 0) {
      continue;
    }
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
