#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

constexpr char kCancel = 0x18;  // CAN: ends an escape sequence cut short

// Everything a handler needs, copied in beforehand: a handler may neither
// allocate nor take locks.
struct RestoreState {
  std::atomic<bool> armed{false};
  std::atomic<bool> restored{false};
  int modes_fd = -1;
  termios modes{};
  int out_fd = -1;
  char farewell_start[256] = {};
  size_t farewell_start_length = 0;
  char farewell_end[64] = {};
  size_t farewell_end_length = 0;
  int shared_flags_fd = -1;
  int shared_flags = 0;
  std::atomic<int> screen_rows{0};
  std::atomic<bool> notice_row{false};
};
RestoreState state;

volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_fatal[std::size(kFatalSignals)];
std::terminate_handler previous_terminate = nullptr;
bool installed = false;
// A stack of its own for the crash handlers, so that a stack overflow can
// still restore the terminal.
alignas(16) char crash_stack[64 * 1024];

void Append(char* buffer, size_t& length, size_t capacity, const char* text, size_t text_length) {
  const size_t n = std::min(text_length, capacity - length);
  std::memcpy(buffer + length, text, n);
  length += n;
}

void AppendNumber(char* buffer, size_t& length, size_t capacity, int number) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && n < 11);
  while (n > 0 && length < capacity) buffer[length++] = digits[--n];
}

// Writes what the descriptor takes now; the number of bytes written.
size_t WriteWithoutWaiting(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return done;
}

// isatty is not on the list of async-signal-safe calls; tcgetattr is.
bool IsTerminal(int fd) {
  termios modes{};
  return fd >= 0 && tcgetattr(fd, &modes) == 0;
}

// Whether the terminal may be set without the program being stopped for it:
// it is not our controlling terminal, or we are in its foreground.
bool InForeground(int fd) {
  if (!IsTerminal(fd)) return true;
  const pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

void WriteFarewell(bool foreground) {
  if (state.out_fd < 0) return;
  char buffer[512];
  size_t length = 0;
  const size_t capacity = sizeof buffer;
  buffer[length++] = kCancel;
  Append(buffer, length, capacity, state.farewell_start, state.farewell_start_length);
  const int screen_rows = state.screen_rows.load();
  if (screen_rows > 0) {
    // The size of the moment: the terminal may have changed since the last
    // frame.
    int terminal_rows = screen_rows + 1;
    winsize size{};
    if ((ioctl(state.out_fd, TIOCGWINSZ, &size) == 0 || ioctl(state.modes_fd, TIOCGWINSZ, &size) == 0) &&
        size.ws_row > 0) {
      terminal_rows = size.ws_row;
    }
    const bool notice = state.notice_row.load();
    const int row = std::max(1, std::min(notice ? screen_rows + 1 : screen_rows, terminal_rows));
    Append(buffer, length, capacity, "\x1b[", 2);
    AppendNumber(buffer, length, capacity, row);
    if (notice) {
      Append(buffer, length, capacity, "H\x1b[2K", 5);
    } else {
      Append(buffer, length, capacity, "H\r\n", 3);
    }
  }
  Append(buffer, length, capacity, state.farewell_end, state.farewell_end_length);
  if (WriteWithoutWaiting(state.out_fd, buffer, length) == length) return;
  // The terminal takes nothing: it is stopped (Ctrl-S) or not reading. What
  // waits in its queue is an old frame; it is dropped, a stop is lifted (as
  // the terminal itself does when Ctrl-C is typed), and the farewell goes in
  // whole, to be shown as soon as the terminal reads.
  if (!foreground || !IsTerminal(state.out_fd)) return;
  tcflush(state.out_fd, TCOFLUSH);
  tcflow(state.out_fd, TCOOFF);
  tcflow(state.out_fd, TCOON);
  WriteWithoutWaiting(state.out_fd, buffer, length);
}

void Restore() {
  const bool foreground = InForeground(state.modes_fd);
  WriteFarewell(foreground);
  if (state.modes_fd >= 0 && foreground) tcsetattr(state.modes_fd, TCSANOW, &state.modes);
  if (state.shared_flags_fd >= 0) fcntl(state.shared_flags_fd, F_SETFL, state.shared_flags);
}

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  RestoreTerminalForGood();
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == signal_number) sigaction(signal_number, &previous_fatal[i], nullptr);
  }
  // A signal that was sent (kill, abort, raise) is sent again, to the action
  // that was there before; a faulting instruction faults again by itself
  // when it is retried after the return.
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
  errno = saved_errno;
}

void OnTerminate() {
  RestoreTerminalForGood();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

// Ctrl-Z: the shell gets its terminal back as it was, the program stops, and
// when it goes on, SIGCONT tells the display to take the terminal again.
void OnSuspend(int) {
  const int saved_errno = errno;
  if (state.armed.load() && !state.restored.load()) Restore();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  resumed = 1;
  errno = saved_errno;
}

void OnContinue(int) { resumed = 1; }

void OnResize(int) { resized = 1; }

// Installs the handler unless the signal was ignored when the program
// started (nohup, trap '' ...); the previous action goes to previous.
void InstallUnlessIgnored(int signal_number, const struct sigaction& action, struct sigaction* previous = nullptr) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
    if (previous != nullptr) *previous = current;
    return;
  }
  sigaction(signal_number, &action, previous);
}

}  // namespace

void InstallTerminalSignalHandlers() {
  if (installed) return;
  installed = true;

  stack_t current_stack{};
  if (sigaltstack(nullptr, &current_stack) == 0 && (current_stack.ss_flags & SS_DISABLE)) {
    stack_t stack{};
    stack.ss_sp = crash_stack;
    stack.ss_size = sizeof crash_stack;
    sigaltstack(&stack, nullptr);
  }
  struct sigaction fatal {};
  fatal.sa_sigaction = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    InstallUnlessIgnored(kFatalSignals[i], fatal, &previous_fatal[i]);
  previous_terminate = std::set_terminate(OnTerminate);

  struct sigaction flag {};
  sigemptyset(&flag.sa_mask);
  // System calls go on after these: the flags are looked at every few
  // milliseconds, and the file services need not expect EINTR.
  flag.sa_flags = SA_RESTART;
  flag.sa_handler = OnSuspend;
  InstallUnlessIgnored(SIGTSTP, flag);
  flag.sa_handler = OnContinue;
  InstallUnlessIgnored(SIGCONT, flag);
  flag.sa_handler = OnResize;
  InstallUnlessIgnored(SIGWINCH, flag);
}

void ArmTerminalRestore(const TerminalRestorePlan& plan) {
  InstallTerminalSignalHandlers();
  state.armed.store(false);
  state.modes_fd = plan.modes_fd;
  state.modes = plan.modes;
  state.out_fd = plan.out_fd;
  state.farewell_start_length = std::min(plan.farewell_start.size(), sizeof state.farewell_start);
  std::memcpy(state.farewell_start, plan.farewell_start.data(), state.farewell_start_length);
  state.farewell_end_length = std::min(plan.farewell_end.size(), sizeof state.farewell_end);
  std::memcpy(state.farewell_end, plan.farewell_end.data(), state.farewell_end_length);
  state.shared_flags_fd = plan.shared_flags_fd;
  state.shared_flags = plan.shared_flags;
  state.screen_rows.store(0);
  state.notice_row.store(false);
  state.restored.store(false);
  state.armed.store(true);
  SetEmergencyRestore(&RestoreTerminalForGood);
}

void DisarmTerminalRestore() {
  SetEmergencyRestore(nullptr);
  state.armed.store(false);
}

bool TerminalRestoreArmed() { return state.armed.load(); }

void SetRestoreLayout(int screen_rows, bool notice_row) {
  state.screen_rows.store(screen_rows);
  state.notice_row.store(notice_row);
}

void RestoreTerminalForGood() {
  if (!state.armed.load() || state.restored.exchange(true)) return;
  Restore();
}

bool TerminalWasResumed() { return resumed != 0; }
void ClearTerminalResumed() { resumed = 0; }
bool TerminalWasResized() { return resized != 0; }
void ClearTerminalResized() { resized = 0; }

}  // namespace vorlane
