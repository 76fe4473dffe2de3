#include "platform/dos/dos_host_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/dos/dos_host_paths.h"

namespace vorlane {
namespace {

// Writes all of buffer[0, n) to fd.
int WriteWhole(int fd, const char* buffer, size_t n) {
  while (n > 0) {
    const ssize_t written = write(fd, buffer, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    buffer += written;
    n -= static_cast<size_t>(written);
  }
  return 0;
}

int CopyBytes(int in, int out) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (int error = WriteWhole(out, buffer, static_cast<size_t>(got)); error != 0) return error;
  }
}

}  // namespace

// File systems without RENAME_NOREPLACE get a hard link (which cannot
// replace either) or, failing that, a look before the rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISREG(st.st_mode)) {
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return 0;
    }
    if (errno == EEXIST) return EEXIST;
  }
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

bool LinksUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK || error == EXDEV;
}

int SyncHostFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  close(fd);
  return error;
}

void SyncHostFolders(const std::vector<std::string>& folders, int& first_error) {
  for (const std::string& folder : folders) {
    if (const int error = SyncHostFolder(folder); error != 0 && first_error == 0) first_error = error;
  }
}

int SyncHostFileWithFolders(int fd, const std::vector<std::string>& folders, int& folder_error) {
  const auto sync_folders = [&folders, &folder_error] { SyncHostFolders(folders, folder_error); };
  std::optional<std::thread> helper;
  if (!folders.empty()) {
    // The helper takes no signal: a break is the main thread's to see.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      helper.emplace(sync_folders);
    } catch (const std::system_error&) {
      // No thread to be had: one flush after the other.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  const int error = fsync(fd) == 0 ? 0 : errno;
  if (helper) {
    helper->join();
  } else {
    sync_folders();
  }
  return error;
}

int CopyHostFileWhole(const std::string& from, const std::string& to, CopyFlush flush) {
  // Appended piece by piece: g++ 12 in Release sees a false overlap in "." + name.
  std::string hidden_name(1, '.');
  hidden_name += HostBaseName(to);
  hidden_name += kCopySuffix;
  const std::string part = JoinHostPath(HostParent(to), hidden_name);
  unlink(part.c_str());
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (in < 0) return errno;
  struct stat st;
  const int status_error = fstat(in, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
  if (status_error != 0) {
    close(in);
    return status_error;
  }
  const int out = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const int error = errno;
    close(in);
    return error;
  }
  int error = CopyBytes(in, out);
  if (error == 0 && flush == CopyFlush::Flushed && fsync(out) != 0) error = errno;
  if (error == 0 && flush == CopyFlush::WrittenBack) sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
  close(in);
  if (close(out) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) error = RenameNoReplace(part, to);
  if (error != 0) unlink(part.c_str());
  return error;
}

}  // namespace vorlane
