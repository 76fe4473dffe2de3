#include "platform/import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"

namespace vorlane {
namespace {

constexpr unsigned kLookAgainMs = 20;

std::string HostReason(int error) {
  return error == ELOOP ? "a link stands in its place" : std::string(std::strerror(error));
}

// Takes the lock: the lock file made by this program alone. -1 with errno
// EEXIST while another holds it.
int TakeLock(const std::string& lock) {
  return open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
}

// The message at the end of the file, whole or not at all.
ImportResult Append(const std::string& import_path, std::string_view message) {
  const int fd =
      open(import_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) return {ImportOutcome::WriteFailed, HostReason(errno)};
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return {ImportOutcome::WriteFailed, "not a regular file"};
  }
  const off_t before = st.st_size;
  size_t done = 0;
  int error = 0;
  while (done < message.size()) {
    const ssize_t n = write(fd, message.data() + done, message.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (error != 0) {
    // Nobody else appends while the lock is held: what this write added is
    // cut off again.
    if (ftruncate(fd, before) != 0) {
      // The cut failed too: FBB meets the half message, and the reason says so.
      close(fd);
      return {ImportOutcome::WriteFailed, HostReason(error) + " (part of the message may be left)"};
    }
    close(fd);
    return {ImportOutcome::WriteFailed, HostReason(error)};
  }
  if (close(fd) != 0) return {ImportOutcome::WriteFailed, HostReason(errno)};
  return {ImportOutcome::Posted, {}};
}

}  // namespace

std::string ImportLockPath(std::string_view import_path) {
  const size_t slash = import_path.rfind('/');
  const size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = import_path.rfind('.');
  const size_t stem_end = dot != std::string_view::npos && dot > name ? dot : import_path.size();
  return std::string(import_path.substr(0, stem_end)) + ".lck";
}

ImportResult AppendToImportFile(const std::string& import_path, std::string_view message, uint64_t wait_ms) {
  const std::string lock = ImportLockPath(import_path);
  const uint64_t start = Clock::MonotonicMs();
  int lock_fd = -1;
  for (;;) {
    lock_fd = TakeLock(lock);
    if (lock_fd >= 0) break;
    if (errno != EEXIST) return {ImportOutcome::WriteFailed, "its lock " + lock + ": " + HostReason(errno)};
    if (Clock::MonotonicMs() - start >= wait_ms) {
      return {ImportOutcome::LockHeld,
              "its lock " + lock + " was held by another program all through " +
                  (wait_ms % 1000 == 0 ? std::to_string(wait_ms / 1000) + " s" : std::to_string(wait_ms) + " ms")};
    }
    Clock::SleepMs(kLookAgainMs);
  }
  close(lock_fd);
  ImportResult result = Append(import_path, message);
  if (unlink(lock.c_str()) != 0 && result.outcome == ImportOutcome::Posted) {
    // FBB removes a lock that is five minutes old: the message is there.
    result.reason = "its lock " + lock + " could not be removed: " + HostReason(errno);
  }
  return result;
}

}  // namespace vorlane
