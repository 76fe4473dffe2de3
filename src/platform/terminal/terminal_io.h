#pragma once
// The host terminal at its lowest level: its size, and the modes the displays
// need for single key presses.

#include <termios.h>

namespace vorlane {

// The terminal's size in character cells; false when fd is no terminal.
bool TerminalSize(int fd, int& rows, int& columns);

// Key mode: no line editing, no echo, one byte at a time. ISIG stays on, so
// Ctrl-C still raises SIGINT and ends the run as a Ctrl-Break; flow control
// (Ctrl-S, Ctrl-Q) stays as the user has it.
class TerminalModes {
 public:
  explicit TerminalModes(int fd) : fd_(fd) {}
  ~TerminalModes() { Restore(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  bool EnterKeyMode();  // false when fd is no terminal
  // Key mode again after the program was stopped (the shell had the terminal
  // in its own modes meanwhile). A program continued in the background is
  // stopped by the terminal here until it is brought to the foreground.
  void TakeAgain();
  // The modes as they were before EnterKeyMode; at once, without waiting for
  // output the terminal has not read.
  void Restore();
  bool in_key_mode() const { return in_key_mode_; }
  int fd() const { return fd_; }
  const termios& saved() const { return saved_; }

 private:
  int fd_;
  bool in_key_mode_ = false;
  termios saved_{};
  termios key_modes_{};
};

// Key mode for the length of one key wait on a terminal that is otherwise
// in line mode (before the display takes the terminal, or with no display);
// every end of the program, a crash or Ctrl-Z included, puts the modes back
// meanwhile.
class KeyModeForWait {
 public:
  explicit KeyModeForWait(TerminalModes& modes);
  ~KeyModeForWait();
  KeyModeForWait(const KeyModeForWait&) = delete;
  KeyModeForWait& operator=(const KeyModeForWait&) = delete;

 private:
  TerminalModes& modes_;
  bool entered_ = false;
};

}  // namespace vorlane
