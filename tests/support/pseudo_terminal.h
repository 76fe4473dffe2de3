#pragma once
// A pseudo terminal for tests: the terminal side has real modes and a size;
// the master side sees what was written and can type.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vorlane::testing {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) ADD_FAILURE() << "no pty";
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal_ < 0) ADD_FAILURE() << "no pty terminal side";
  }
  ~PseudoTerminal() {
    close(terminal_);
    close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(terminal_, &modes);
    return modes;
  }
  int fd() const { return terminal_; }  // the terminal side, as a program has it
  int master() const { return master_; }

 private:
  int master_ = -1, terminal_ = -1;
};

}  // namespace vorlane::testing
