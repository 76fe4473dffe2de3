#pragma once
// The program's screen font and the border colour.

#include <cstdint>

namespace vorlane {

struct Run;

// The program's own glyphs.
inline constexpr uint8_t kVersionMark = 0xE1;  // after the version number
inline constexpr uint8_t kStripeTile = 0xE2;   // the main screen's background
inline constexpr uint8_t kBottomLineMark = 0xE3;
inline constexpr uint8_t kNameMark = 0xE4;  // after the program's name

// Loads glyphs 0 to 254 of the screen font into character-generator block 0
// with one BIOS call; FFh keeps the glyph it had. A display that cannot load
// glyphs learns which characters show the program's own.
void LoadFont(Run& run);

// The video BIOS's border colour (the border in text modes).
void SetBorderColour(Run& run, uint8_t colour);

}  // namespace vorlane
