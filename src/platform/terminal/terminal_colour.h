#pragma once
// Colours on a terminal that has no 24-bit colour: the xterm 256-colour
// palette.

#include <cstdint>

#include "platform/terminal/screen_frame.h"

namespace vorlane {

// The index (16 to 255) of the xterm colour nearest to rgb. The first 16 are
// left out: terminal themes redefine them, while the 6x6x6 cube and the grey
// ramp mean the same colours everywhere.
uint8_t NearestXterm256(Rgb rgb);

// The colour an xterm shows for a palette index of 16 to 255.
Rgb Xterm256Colour(uint8_t index);

}  // namespace vorlane
