#include "platform/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/keyboard.h"

namespace vorlane {
namespace {

constexpr int kBreakCheckMs = 50;

}  // namespace

int WaitForInputByte(int fd, const std::function<void()>& between_polls) {
  if (fd < 0) return -1;
  for (;;) {
    CheckBreak();
    pollfd ready{fd, POLLIN, 0};
    const int n = poll(&ready, 1, kBreakCheckMs);
    if (n < 0 && errno != EINTR) return -1;
    if (n <= 0) {
      if (between_polls) between_polls();
      continue;
    }
    unsigned char byte;
    const ssize_t got = read(fd, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return -1;
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
  }
}

}  // namespace vorlane
