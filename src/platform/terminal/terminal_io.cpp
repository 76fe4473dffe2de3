/*
 * Reads a terminal's size and switches it between the modes it had and key mode. TerminalModes
 * keeps both sets once entry succeeds, and TakeAgain and Restore do nothing before that.
 * KeyModeForWait ties one entry to a scope and arms the signal-time restore with the saved modes
 * meanwhile.
 */
#include "platform/terminal/terminal_io.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/terminal_signals.h"

namespace vorlane {

bool TerminalSize(int fd, int& rows, int& columns) {
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

bool TerminalModes::EnterKeyMode() {
  // Reading the modes again here would save key mode itself, and Restore would then put that back.
  if (in_key_mode_) return true;
  if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0) return false;
  termios keys = saved_;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // A read waits for one byte, with no timeout.
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &keys) != 0) return false;
  key_modes_ = keys;
  in_key_mode_ = true;
  return true;
}

void TerminalModes::TakeAgain() {
  if (!in_key_mode_) return;
  while (tcsetattr(fd_, TCSANOW, &key_modes_) != 0 && errno == EINTR) {
  }
}

void TerminalModes::Restore() {
  if (!in_key_mode_) return;
  // TCSANOW: a terminal that does not read (Ctrl-S) must not hold up the end;
  // the bytes already queued are shown before anything the shell writes.
  while (tcsetattr(fd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
  }
  in_key_mode_ = false;
}

KeyModeForWait::KeyModeForWait(TerminalModes& modes) : modes_(modes) {
  // When key mode was already on, entered_ stays false and the destructor leaves the modes alone.
  if (modes_.in_key_mode() || !modes_.EnterKeyMode()) return;
  entered_ = true;
  TerminalRestorePlan plan;
  plan.modes_fd = modes_.fd();
  plan.modes = modes_.saved();
  ArmTerminalRestore(plan);
}

KeyModeForWait::~KeyModeForWait() {
  if (!entered_) return;
  DisarmTerminalRestore();
  modes_.Restore();
}

}  // namespace vorlane
