#pragma once
// The window display (VORLANE_DISPLAY=window) as the display choice sees it:
// whether this build has one, and opening it.

#include <memory>
#include <string>

#include "platform/display.h"

namespace vorlane {

// False in a build made without SDL2.
bool WindowDisplayBuilt();

// The window display over the model, or nullptr when there can be none (a
// build without SDL2, no X server or Wayland compositor to open a window on),
// with the reason in `why`. Plain console lines go to out_fd; host lines to
// out_fd or err_fd (-1: dropped), as they ask. Its waits and frames go by
// the clock, which outlives it.
std::unique_ptr<Display> OpenWindowDisplay(const VideoHardware& vga, const Clock& clock, int out_fd, int err_fd,
                                           std::string& why);

}  // namespace vorlane
