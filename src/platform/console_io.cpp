#include "platform/console_io.h"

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

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, 100);
    } else {
      return;
    }
  }
}

}  // namespace vorlane
