#pragma once
// The VGA colour registers (DAC) as the program saves, reads and dims them.

#include <array>
#include <cstdint>

namespace vorlane {

struct Run;

inline constexpr int kTopFadeLevel = 63;

// Reads all 256 DAC entries (red, green, blue each) through the DAC ports.
void ReadPalette(Run& run, std::array<uint8_t, 768>& buffer);

// Loads all 256 DAC entries with SavedPalette scaled to level / 63 (rounded
// down): 0 is black, 63 the saved colours.
void SetPaletteLevel(Run& run, int level);

}  // namespace vorlane
