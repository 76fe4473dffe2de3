#pragma once
// What the screen tests look at: palettes, the pictures' own pixels and text
// drawn in graphics mode.

#include <array>
#include <cstdint>
#include <string_view>

#include "run/run.h"

namespace vorlane::testing {

// Gives the DAC 256 entries that differ from each other and from the BIOS's
// default, using every value 0 to 63, and saves them as the program's start-up
// does (SavedPalette).
void GiveDistinctPalette(Run& run);

bool DacIsBlack(const VideoHardware& vga);
bool DacEquals(const VideoHardware& vga, const std::array<uint8_t, 768>& palette);

// The colour numbers the pictures hold, as stored.
uint8_t CentrePicturePixel(int x, int y);
uint8_t CornerPicturePixel(int number, int x, int y);

// Whether a character cell of mode 12h (8x16 pixels) shows the text's
// characters in the BIOS font in the colour on black.
bool GraphicsCellsShow(const VideoHardware& vga, int column, int row, std::string_view text, uint8_t colour);

// Fills every pixel of mode 12h with the colour.
void FillGraphics(VideoHardware& vga, uint8_t colour);

}  // namespace vorlane::testing
