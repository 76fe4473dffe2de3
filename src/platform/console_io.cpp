#include "platform/console_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

constexpr int kBreakCheckMs = 50;
// The bytes of one key press come together; over a slow link a little
// later. A lone Esc costs this long.
constexpr int kRestOfKeyMs = 100;
constexpr size_t kLongestKeyPress = 32;
constexpr uint8_t kEscape = 0x1B;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Reads one byte that comes within timeout_ms: 1 read, 0 none came, -1 end
// of input or an error.
int ReadByteWithin(int fd, int timeout_ms, uint8_t& byte) {
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int n = poll(&ready, 1, timeout_ms);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? -1 : 0;
    const ssize_t got = read(fd, &byte, 1);
    if (got == 1) return 1;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return -1;
  }
}

}  // namespace

bool KeyPressComplete(std::string_view bytes) {
  if (bytes.empty()) return false;
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t first = at(0);
  if (first == kEscape) {
    if (bytes.size() == 1) return false;
    const uint8_t second = at(1);
    if (second == '[') {
      if (bytes.size() == 2) return false;
      if (at(2) == '[') return bytes.size() >= 4;  // the Linux console's F1 to F5
      // Parameter and intermediate bytes until the final byte.
      for (size_t i = 2; i < bytes.size(); ++i) {
        const uint8_t byte = at(i);
        if (byte < 0x20 || byte > 0x3F) return true;
      }
      return false;
    }
    if (second == 'O') return bytes.size() >= 3;
    // Alt with a key (or ESC ESC [ A, Alt with a cursor key): the key follows.
    return KeyPressComplete(bytes.substr(1));
  }
  const size_t length = Utf8Length(first);
  for (size_t i = 1; i < bytes.size(); ++i) {
    if (!IsContinuation(at(i))) return true;  // broken: what came is the key
  }
  return bytes.size() >= length;
}

int KeyPressWithin(int fd, int timeout_ms) {
  if (fd < 0) return -1;
  uint8_t first = 0;
  const int got = ReadByteWithin(fd, timeout_ms, first);
  if (got < 0) return -1;
  if (got == 0) return kNoKeyPress;
  std::string key(1, static_cast<char>(first));
  while (!KeyPressComplete(key) && key.size() < kLongestKeyPress) {
    uint8_t next = 0;
    if (ReadByteWithin(fd, kRestOfKeyMs, next) != 1) break;
    key += static_cast<char>(next);
  }
  return first;
}

int WaitForKeyPress(int fd, const std::function<int()>& between_polls) {
  if (fd < 0) return -1;
  int wait_ms = kBreakCheckMs;
  for (;;) {
    CheckBreak();
    const int key = KeyPressWithin(fd, wait_ms);
    if (key != kNoKeyPress) return key;
    wait_ms = kBreakCheckMs;
    if (between_polls) wait_ms = std::clamp(between_polls(), 1, kBreakCheckMs);
  }
}

void WriteAll(int fd, std::string_view bytes) {
  // A reader that does not read (Ctrl-S on a terminal, a pager) is waited
  // for, but a break ends the wait: the run must be able to end.
  constexpr size_t kChunk = 4096;  // what a pipe with room takes without blocking
  while (!bytes.empty()) {
    pollfd ready{fd, POLLOUT, 0};
    const int n = poll(&ready, 1, kBreakCheckMs);
    if (n < 0 && errno != EINTR) return;
    if (n <= 0) {
      if (BreakRequested() || RunEndsByBreak()) return;
      continue;
    }
    const ssize_t written = write(fd, bytes.data(), std::min(bytes.size(), kChunk));
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    } else {
      return;
    }
  }
}

void WriteLineTo(int fd, std::string_view utf8) {
  if (fd < 0) return;
  std::string line(utf8);
  line += '\n';
  WriteAll(fd, line);
}

}  // namespace vorlane
