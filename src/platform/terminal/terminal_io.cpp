#include "platform/terminal/terminal_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstring>

#include "platform/keyboard.h"

namespace vorlane {
namespace {

// What the emergency restore needs, prepared beforehand: a signal handler may
// neither allocate nor take locks.
struct EmergencyState {
  int out_fd = -1;
  int terminal_fd = -1;
  bool have_modes = false;
  termios modes{};
  bool have_key_modes = false;
  termios key_modes{};
  char farewell[256] = {};
  size_t farewell_length = 0;
};
EmergencyState emergency;

void EmergencyRestore() {
  size_t done = 0;
  while (emergency.out_fd >= 0 && done < emergency.farewell_length) {
    const ssize_t n = write(emergency.out_fd, emergency.farewell + done, emergency.farewell_length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (emergency.have_modes) tcsetattr(emergency.terminal_fd, TCSANOW, &emergency.modes);
}

volatile sig_atomic_t resumed = 0;

// Ctrl-Z: the shell gets its terminal back as it was (the same restore as for
// an emergency end), the program stops, and when it is continued it takes the
// terminal again and asks for a full redraw.
void OnSuspend(int) {
  const int saved_errno = errno;
  EmergencyRestore();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  if (emergency.have_key_modes) tcsetattr(emergency.terminal_fd, TCSANOW, &emergency.key_modes);
  resumed = 1;
  errno = saved_errno;
}

struct sigaction previous_suspend_action {};
bool suspend_handler_installed = false;

}  // namespace

void OutputBuffer::Flush() {
  if (text_.empty()) return;
  sink_(text_);
  text_.clear();
}

bool TerminalSize(int fd, int& rows, int& columns) {
  winsize size{};
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

bool TerminalModes::EnterKeyMode() {
  if (in_key_mode_) return true;
  if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0) return false;
  termios keys = saved_;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &keys) != 0) return false;
  key_modes_ = keys;
  in_key_mode_ = true;
  return true;
}

void TerminalModes::Restore() {
  if (!in_key_mode_) return;
  // TCSADRAIN: the last frame reaches the screen before echo comes back.
  while (tcsetattr(fd_, TCSADRAIN, &saved_) != 0 && errno == EINTR) {
  }
  in_key_mode_ = false;
}

void TerminalModes::ArmEmergencyRestore(int out_fd, std::string_view farewell) {
  SetEmergencyRestore(nullptr);
  emergency.out_fd = out_fd;
  emergency.terminal_fd = fd_;
  emergency.have_modes = in_key_mode_;
  emergency.modes = saved_;
  emergency.have_key_modes = in_key_mode_;
  emergency.key_modes = key_modes_;
  emergency.farewell_length = std::min(farewell.size(), sizeof emergency.farewell);
  std::memcpy(emergency.farewell, farewell.data(), emergency.farewell_length);
  SetEmergencyRestore(&EmergencyRestore);
  if (!suspend_handler_installed && emergency.have_modes) {
    struct sigaction action {};
    action.sa_handler = OnSuspend;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    suspend_handler_installed = sigaction(SIGTSTP, &action, &previous_suspend_action) == 0;
  }
}

void TerminalModes::DisarmEmergencyRestore() {
  SetEmergencyRestore(nullptr);
  if (suspend_handler_installed) {
    sigaction(SIGTSTP, &previous_suspend_action, nullptr);
    suspend_handler_installed = false;
  }
}

bool TerminalWasResumed() { return resumed != 0; }

void ClearTerminalResumed() { resumed = 0; }

}  // namespace vorlane
