#pragma once
// The VGA colour registers (DAC) as the program saves and reads them.

#include <array>
#include <cstdint>

namespace vorlane {

struct Run;

// Reads all 256 DAC entries (red, green, blue each) through the DAC ports.
void ReadPalette(Run& run, std::array<uint8_t, 768>& buffer);

}  // namespace vorlane
