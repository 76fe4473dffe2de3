#include "platform/capped_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/dos/dos_host_paths.h"

namespace vorlane {
namespace {

constexpr int kLockTries = 100;  // 10 ms apart: another run holds the lock for a moment only
constexpr int kReopenTries = 8;  // another run turned the file over meanwhile

std::string HostReason(int error) { return std::strerror(error); }

// Whether fd is still the file at path (another run may have turned it over).
bool StillAt(int fd, const std::string& path) {
  struct stat open_file, named;
  return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
         open_file.st_ino == named.st_ino;
}

bool Lock(int fd) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    Clock::SleepMs(10);
  }
  return false;
}

}  // namespace

std::string AppendToCappedLog(const std::string& folder, std::string_view name, std::string_view line, size_t cap) {
  if (folder.empty()) return "no folder for it";
  MakeFolders(folder);
  const std::string path = JoinHostPath(folder, name);
  for (int attempt = 0; attempt < kReopenTries; ++attempt) {
    // O_NONBLOCK: a FIFO put in its place makes the open fail, not wait.
    const int fd =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return HostReason(errno == ELOOP ? EACCES : errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return "not a regular file";
    }
    // Without the lock the line still goes in whole (O_APPEND); only the
    // turn-over waits for it.
    const bool locked = Lock(fd);
    if (locked && !StillAt(fd, path)) {
      close(fd);
      continue;
    }
    if (locked && fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) >= cap) {
      const std::string previous = path + ".1";
      if (rename(path.c_str(), previous.c_str()) == 0) {
        close(fd);  // the lock goes with it; the next open makes the new file
        continue;
      }
    }
    const ssize_t written = write(fd, line.data(), line.size());
    const int error = errno;
    close(fd);
    if (written == static_cast<ssize_t>(line.size())) return {};
    return written < 0 ? HostReason(error) : HostReason(ENOSPC);
  }
  return "the file keeps being replaced";
}

}  // namespace vorlane
