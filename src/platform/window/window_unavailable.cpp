// The build without SDL2: there is no window display, and the display choice
// says so and goes on without one.

#include "platform/window/open_window.h"

namespace vorlane {

bool WindowDisplayBuilt() { return false; }

std::unique_ptr<Display> OpenWindowDisplay(const VideoHardware&, const Clock&, int, int, std::string& why) {
  why = "the window display is not available in this build (it was built without SDL2)";
  return nullptr;
}

}  // namespace vorlane
