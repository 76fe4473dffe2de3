#include "platform/display.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display_none.h"
#include "platform/terminal/display_terminal.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/window/open_window.h"

namespace vorlane {

DisplayKind ChooseDisplayKind(int out_fd) {
  if (const char* forced = std::getenv("VORLANE_DISPLAY")) {
    const std::string_view kind = forced;
    if (kind == "terminal") return DisplayKind::Terminal;
    if (kind == "none") return DisplayKind::None;
    if (kind == "window") return DisplayKind::Window;
  }
  if (!isatty(out_fd)) return DisplayKind::None;
  // A terminal that cannot place its cursor (TERM=dumb, an editor's shell
  // buffer) or whose type nobody set gets the lines a log would.
  if (TerminalCannotBeAddressed(TerminalEnvironment::FromHost())) return DisplayKind::None;
  return DisplayKind::Terminal;
}

std::unique_ptr<Display> MakeDisplay(DisplayKind kind, VideoHardware& vga, const VideoBios& bios, const Clock& clock,
                                     int in_fd, int out_fd, int err_fd) {
  if (kind == DisplayKind::Terminal) {
    TerminalDisplayOptions options = TerminalDisplayOptions::ForDescriptors(in_fd, out_fd, err_fd);
    options.now_ms = [&clock] { return clock.ElapsedMs(); };
    options.sleep_ms = [&clock](unsigned ms) { clock.Sleep(ms); };
    return std::make_unique<TerminalDisplay>(vga, bios, std::move(options));
  }
  if (kind == DisplayKind::Window) {
    std::string why;
    if (auto window = OpenWindowDisplay(vga, clock, out_fd, err_fd, why)) return window;
    const std::string line = "vorlane: VORLANE_DISPLAY=window: " + why + "; running without a display\n";
    if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
      // Nobody to tell; the run goes on all the same.
    }
  }
  return std::make_unique<NoneDisplay>(vga, in_fd, out_fd, err_fd);
}

}  // namespace vorlane
