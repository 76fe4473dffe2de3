#pragma once
// Turns terminal frames into ECMA-48 output: only the cells that differ from
// what the terminal already shows, then the cursor. It remembers the
// terminal's pen (colours and attributes) and cursor from frame to frame, so
// a frame goes on from the state the last one left instead of restating it.
//
// Every run of cells starts at an absolute position (CUP, or CHA on the same
// row): a terminal that draws some characters wider than we count (the East
// Asian ambiguous ones, in a CJK setting) then misplaces at most the rest of
// that run, never the rest of the screen. Within a row, a short gap of
// unchanged cells is sent again when that costs fewer bytes than moving over
// it.

#include <string>

#include "platform/terminal/terminal_profile.h"
#include "platform/terminal/terminal_view.h"

namespace vorlane {

class FrameEncoder {
 public:
  explicit FrameEncoder(const TerminalProfile& profile) : profile_(profile) {}

  // Appends what turns a terminal showing `shown` into one showing `next`
  // (frames of one size). Returns the number of runs of cells drawn.
  int Encode(const TerminalFrame& shown, const TerminalFrame& next, std::string& out);

  // Appends a clear of the whole terminal to cells like `blank` (its
  // background through back colour erase, or the terminal's default colours
  // where the profile has none) with the cursor hidden.
  void AppendClear(const TerminalCell& blank, std::string& out);
  // The pen of a cell: its colours and attributes, from the pen the
  // terminal has.
  void AppendPen(const TerminalCell& cell, std::string& out);
  void AppendCursorPosition(int row, int column, std::string& out);
  // The sequence that sets the cursor's shape; empty where the profile has none.
  std::string CursorShapeSequence(CursorStyle style) const;
  // The sequence that gives the terminal its own cursor shape back.
  std::string CursorShapeReset() const;

  // The terminal's pen and cursor are not known (take-over, after a stop).
  void Forget();

  const TerminalProfile& profile() const { return profile_; }

 private:
  struct Pen {
    uint32_t foreground = kDefaultColour, background = kDefaultColour;
    uint8_t style = 0;
    bool operator==(const Pen&) const = default;
  };

  class Params;
  // The SGR parameters that turn pen `from` (nullptr: not known) into `to`.
  void PenChange(const Pen* from, const Pen& to, Params& out) const;
  void AddColour(bool foreground, uint32_t key, Params& params) const;
  void AppendPenChange(const Pen& to, std::string& out) const;
  size_t PenChangeLength(const Pen& from, const Pen& to) const;
  void AppendCell(const TerminalCell& cell, std::string& out);
  // The pen that draws the cell, given the one the terminal has: a blank
  // shows only its background, so it keeps the foreground and attributes it
  // finds (but reverse video).
  Pen PenFor(const TerminalCell& cell, const Pen& current) const;

  TerminalProfile profile_;
  bool pen_known_ = false;
  Pen pen_;
  int cursor_row_ = -1, cursor_column_ = -1;  // -1: not known
};

}  // namespace vorlane
