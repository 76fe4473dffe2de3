#pragma once
// A desktop for tests of the window display: an Xvfb server of the test's
// own (a free display number, 1600x1200 in 24-bit colour, ended with the
// test), and what a user does there: finding a window by its title, typing
// into it (xdotool, through the XTEST extension, as a keyboard would) and
// closing it as a window manager's close button does (WM_DELETE_WINDOW).

#include <sys/types.h>

#include <optional>
#include <string>

namespace vorlane::testing {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return !display_.empty(); }
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  // Why there is no server, for a skipped test.
  const std::string& why_not() const { return why_not_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string why_not_;
};

// An X window's id.
using XWindowId = unsigned long;

// The top-level window whose title is exactly `title`, once it is there
// (nullopt when none comes within `seconds`).
std::optional<XWindowId> WaitForWindowTitled(const std::string& display, const std::string& title, int seconds = 30);
// Whether no window of that title is left (waits up to `seconds` for it to go).
bool WindowGone(const std::string& display, const std::string& title, int seconds = 30);
// Gives the window the keyboard focus and types the keys, in xdotool's names
// ("space", "ctrl+c", "ctrl+Pause"). False when xdotool failed.
bool TypeInto(const std::string& display, XWindowId window, const std::string& keys);
bool XdotoolInstalled();
// Asks the window to close, as a window manager does for its close button.
bool AskToClose(const std::string& display, XWindowId window);

}  // namespace vorlane::testing
