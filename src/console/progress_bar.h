#pragma once
// A progress bar at a resolution of one eighth of a character cell: whole
// cells are full blocks, the last partly filled cell one of the characters 1
// to 7, whose glyphs are redefined to fill that many eighths from the left.
// And a writer for a number that changes with every record, which writes only
// while the display is in vertical retrace.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;

inline constexpr uint8_t kFullBlock = 0xDB;
// The scan line of a cell whose k leftmost pixels are lit (bit 7 is the
// leftmost pixel); entry 0 is never loaded.
inline constexpr std::array<uint8_t, 8> PartialGlyphMasks = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

// The bar for value of total in a bar of width cells. Returns whether its
// number of eighth-cells differs from the last call's (of any bar: the count
// is shared, LastUnits); only then is bar set, and the glyph of its partial
// cell loaded before it returns. total must not be 0.
bool ProgressBar(Run& run, uint16_t value, uint16_t total, uint16_t width, std::string& bar);

// WriteAt, but only when the display is in vertical retrace at the moment of
// the call; otherwise nothing is written and the cursor stays.
void WriteAtInRetrace(Run& run, uint8_t column, uint8_t row, uint16_t attribute, std::string_view text);

}  // namespace vorlane
