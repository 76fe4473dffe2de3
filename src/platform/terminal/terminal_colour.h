#pragma once
// Colours on a terminal that has no 24-bit colour: the xterm 256-colour
// palette, or the 16 colours of the PC (which the Linux console has).

#include <cstdint>

#include "platform/terminal/screen_frame.h"

namespace vorlane {

// The index (16 to 255) of the xterm colour nearest to rgb. The first 16 are
// left out: terminal themes redefine them, while the 6x6x6 cube and the grey
// ramp mean the same colours everywhere.
uint8_t NearestXterm256(Rgb rgb);

// The colour an xterm shows for a palette index of 16 to 255.
Rgb Xterm256Colour(uint8_t index);

// The ANSI number (0 to 7 for SGR 30-37, 8 to 15 for the bright 90-97) of
// the one of the PC's 16 colours nearest to rgb.
uint8_t NearestAnsi16(Rgb rgb);

// Perceived brightness, 0 to 255.
int Luminance(Rgb rgb);

}  // namespace vorlane
