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

// Writes all of text at the end; the host's errno of the write that fell
// short (a write that took part of it is asked again for the rest, which
// then says why: ENOSPC, EFBIG).
int WriteAll(int fd, std::string_view text, size_t& written) {
  written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    written += static_cast<size_t>(n);
  }
  return 0;
}

// Appends a line whole or not at all: a line cut short by a full disk or a
// file-size limit is cut off again, so the log holds whole lines only; a
// line that an earlier failure left without its end (a crash in the middle,
// a cut that failed) is ended first, so this one starts on a line of its
// own. Without the lock another run may have appended since: the cut is
// made only when the file is still what this write left.
std::string AppendWhole(int fd, std::string_view line) {
  struct stat st;
  if (fstat(fd, &st) != 0) return HostReason(errno);
  const off_t before = st.st_size;
  char last = '\n';
  const bool torn_before = before > 0 && pread(fd, &last, 1, before - 1) == 1 && last != '\n';
  std::string text(torn_before ? 1 : 0, '\n');
  text.append(line);
  size_t written = 0;
  const int error = WriteAll(fd, text, written);
  if (error == 0) return {};
  if (written > 0 && fstat(fd, &st) == 0 && st.st_size == before + static_cast<off_t>(written)) {
    // Where the cut fails too, the next line starts on a line of its own.
    [[maybe_unused]] const int cut = ftruncate(fd, before);
  }
  return HostReason(error);
}

}  // namespace

std::string AppendToCappedLog(const std::string& folder, std::string_view name, std::string_view line, size_t cap) {
  if (folder.empty()) return "no folder for it";
  MakeFolders(folder);
  const std::string path = JoinHostPath(folder, name);
  for (int attempt = 0; attempt < kReopenTries; ++attempt) {
    // O_NONBLOCK: a FIFO put in its place makes the open fail, not wait.
    // Read too: the last byte tells whether the log ends in a whole line.
    const int fd =
        open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return HostReason(errno == ELOOP ? EACCES : errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return "not a regular file";
    }
    // Without the lock the line still goes in at the end (O_APPEND); only
    // the turn-over waits for it.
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
    const std::string problem = AppendWhole(fd, line);
    close(fd);
    return problem;
  }
  return "the file keeps being replaced";
}

}  // namespace vorlane
