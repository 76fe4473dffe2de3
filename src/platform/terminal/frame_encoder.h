#pragma once
// Turns screen frames into ECMA-48 output: only the cells that differ from
// what the terminal already shows, with as few colour changes as the run of
// cells allows, then the cursor.

#include <string>

#include "platform/terminal/screen_frame.h"

namespace vorlane {

enum class ColourDepth { TrueColour, Xterm256 };

class FrameEncoder {
 public:
  explicit FrameEncoder(ColourDepth depth) : depth_(depth) {}

  // Appends to out what turns a terminal showing `shown` into one showing
  // `next`. shown == nullptr means a cleared screen with the cursor hidden.
  // Cells beyond the terminal's rows and columns are left out.
  void Encode(const ScreenFrame* shown, const ScreenFrame& next, int terminal_rows, int terminal_columns,
              std::string& out) const;

  ColourDepth depth() const { return depth_; }

 private:
  ColourDepth depth_;
};

}  // namespace vorlane
