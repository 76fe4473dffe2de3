#pragma once
// A pseudo terminal for tests: the terminal side has real modes and a size;
// the master side sees what was written and can type.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "support/wait_until.h"

namespace vorlane::testing {

// Reads from a side of a pseudo terminal onto `seen` until `wanted` is in it
// (or the patience runs out); whether it came.
inline bool ReadUntil(int fd, std::string& seen, std::string_view wanted) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (seen.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<size_t>(n));
  }
  return seen.find(wanted) != std::string::npos;
}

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
