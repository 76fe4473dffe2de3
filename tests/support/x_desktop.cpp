#include "support/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/tmux_pane.h"

namespace vorlane::testing {
namespace {

// Xvfb takes a moment to start (it compiles its keymap first).
constexpr int kStartMs = 30000;

// A window may go between the question which windows there are and the
// question what one is called (the program makes and drops windows of its
// own while it opens): such an error is the answer "none", not the end of
// the test program, as Xlib's own handler would have it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// One connection for one question, so that nothing of it outlives a call.
class XConnection {
 public:
  explicit XConnection(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(IgnoreXError);
  }
  ~XConnection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

std::optional<XWindowId> FindTitled(Display* display, const std::string& title) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<XWindowId> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    // Only a window on the screen: one being made or dropped is not there yet.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XvfbServer::XvfbServer() {
  int ready[2];
  if (pipe(ready) != 0) {
    why_not_ = "no pipe for Xvfb";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
    // Its own process group: nothing meant for the test's reaches it.
    setpgid(0, 0);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  if (pid_ < 0) {
    close(ready[0]);
    why_not_ = "Xvfb could not be started: no process";
    return;
  }
  // Xvfb says its display number on the pipe once it takes connections.
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  while (poll(&wait, 1, kStartMs) > 0) {
    char c;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    why_not_ = "no X server could be started (is Xvfb installed? tools/install-deps.sh test)";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::optional<XWindowId> WaitForWindowTitled(const std::string& display, const std::string& title, int seconds) {
  XConnection x(display);
  if (x.get() == nullptr) return std::nullopt;
  std::optional<XWindowId> found;
  WaitUntil([&] { return (found = FindTitled(x.get(), title)).has_value(); }, seconds);
  return found;
}

bool WindowGone(const std::string& display, const std::string& title, int seconds) {
  XConnection x(display);
  if (x.get() == nullptr) return true;
  return WaitUntil([&] { return !FindTitled(x.get(), title).has_value(); }, seconds);
}

bool XdotoolInstalled() { return !RunCommand("command -v xdotool 2>/dev/null").empty(); }

bool TypeInto(const std::string& display, XWindowId window, const std::string& keys) {
  const std::string xdotool = "DISPLAY=" + ShellQuoted(display) + " xdotool ";
  const std::string id = std::to_string(window);
  // Focus first, then keys through XTEST: typed into the window with the
  // focus, as a keyboard would (xdotool's --window would send synthetic events).
  return RunCommand(xdotool + "windowfocus --sync " + id + " >/dev/null 2>&1 && " + xdotool + "key " +
                    ShellQuoted(keys) + " >/dev/null 2>&1 && echo ok") == "ok\n";
}

bool AskToClose(const std::string& display, XWindowId window) {
  XConnection x(display);
  if (x.get() == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x.get(), window, False, NoEventMask, &event) != 0;
  XFlush(x.get());
  return sent;
}

}  // namespace vorlane::testing
