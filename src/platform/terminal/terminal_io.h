#pragma once
// The host terminal at its lowest level: one output buffer per display, the
// terminal's size, and the terminal modes the display needs for single key
// presses (with their restoring, also from a signal handler).

#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

namespace vorlane {

// The one way output reaches the terminal: collected, then handed on whole.
class OutputBuffer {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit OutputBuffer(Sink sink) : sink_(std::move(sink)) {}
  std::string& text() { return text_; }
  void Flush();

 private:
  Sink sink_;
  std::string text_;
};

// The terminal's size in character cells; false when fd is no terminal.
bool TerminalSize(int fd, int& rows, int& columns);

// Key mode: no line editing, no echo, one byte at a time. ISIG stays on, so
// Ctrl-C still raises SIGINT and ends the run as a Ctrl-Break.
class TerminalModes {
 public:
  explicit TerminalModes(int fd) : fd_(fd) {}
  ~TerminalModes() { Restore(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  bool EnterKeyMode();  // false when fd is no terminal
  void Restore();
  bool in_key_mode() const { return in_key_mode_; }

  // Arms the restore that keyboard.cpp runs when a second break signal ends
  // the program at once, and that a suspend (Ctrl-Z) runs before the program
  // stops: farewell (at most 255 bytes) goes to out_fd and the saved modes are
  // set back. Only async-signal-safe calls are made then.
  void ArmEmergencyRestore(int out_fd, std::string_view farewell);
  static void DisarmEmergencyRestore();

 private:
  int fd_;
  bool in_key_mode_ = false;
  termios saved_{};
  termios key_modes_{};
};

// While the emergency restore is armed, Ctrl-Z (SIGTSTP) hands the terminal
// back to the shell as it was and stops the program; when it is continued the
// terminal is in key mode again and this reports true until cleared, so the
// display draws everything anew.
bool TerminalWasResumed();
void ClearTerminalResumed();

}  // namespace vorlane
