#include "console/logo_picture.h"

#include "console/screen_assets.h"
#include "run/run.h"

namespace vorlane {

void ShowLogoPicture(Run& run) {
  // The header (80, 25, 4000) describes the cells; the screen is always 80x25.
  const auto cells = LogoPicture().subspan<kLogoHeaderBytes>();
  VideoHardware& vga = run.machine.vga();
  for (size_t offset = 0; offset < cells.size(); ++offset) vga.SetTextByte(offset, cells[offset]);
}

}  // namespace vorlane
