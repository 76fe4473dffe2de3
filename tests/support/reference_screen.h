#pragma once
// What a VGA shows of the emulated video memory, worked out pixel by pixel in
// the plainest way for the tests to hold the program's renderer and window
// against: a glyph's bit, the cell's attribute, the attribute palette, the
// DAC. 720x400 text (9-pixel cells, the ninth column of C0h to DFh repeating
// the eighth), 640x480 for mode 12h, a border of 8 pixels in the overscan
// colour around it. Blinking characters and the cursor in their shown half.

#include <cstdint>

#include "platform/video/vga.h"

namespace vorlane::testing {

struct ReferenceScreen {
  int width = 0, height = 0;
  // The colour of a pixel of the screen, border included, as 0xRRGGBB.
  uint32_t At(const VideoHardware& vga, int x, int y) const;
};

ReferenceScreen ReferenceScreenOf(const VideoHardware& vga);

}  // namespace vorlane::testing
