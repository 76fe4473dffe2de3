#include "console/palette.h"

#include <algorithm>

#include "run/run.h"

namespace vorlane {

void ReadPalette(Run& run, std::array<uint8_t, 768>& buffer) {
  VideoHardware& vga = run.machine.vga();
  vga.Out(0x3C7, 0);
  for (uint8_t& value : buffer) value = vga.In(0x3C9);
}

void SetPaletteLevel(Run& run, int level) {
  level = std::clamp(level, 0, kTopFadeLevel);
  VideoHardware& vga = run.machine.vga();
  vga.Out(0x3C8, 0);
  for (const uint8_t value : run.state.SavedPalette) {
    vga.Out(0x3C9, static_cast<uint8_t>(value * level / kTopFadeLevel));
  }
}

}  // namespace vorlane
