#include "console/palette.h"

#include "run/run.h"

namespace vorlane {

void ReadPalette(Run& run, std::array<uint8_t, 768>& buffer) {
  VideoHardware& vga = run.machine.vga();
  vga.Out(0x3C7, 0);
  for (uint8_t& value : buffer) value = vga.In(0x3C9);
}

}  // namespace vorlane
