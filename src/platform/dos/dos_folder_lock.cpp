#include "platform/dos/dos_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"

namespace vorlane {

HostFolderLock::~HostFolderLock() {
  if (fd_ >= 0) close(fd_);
}

HostFolderLock::HostFolderLock(HostFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HostFolderLock& HostFolderLock::operator=(HostFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int HostFolderLock::Take(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    close(fd);
    return error;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  return 0;
}

int HostFolderLock::Probe(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  while (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    error = errno;
    break;
  }
  close(fd);  // lets the shared lock go with it
  return error;
}

// A question: its answer is no failure a message names.
DosError Dos::ProbeFolderLock(std::string_view path, FolderLock& outcome) {
  outcome = FolderLock::Taken;
  return Enter({.operation = DosOperation::Lock, .path = path, .is_question = true}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    if (const int error = HostFolderLock::Probe(resolved.host_path); error != 0) {
      if (error == EWOULDBLOCK) {
        outcome = FolderLock::HeldElsewhere;
        return DosError::None;
      }
      return impl_->host_errors.Translate(error, HostOperation::Open);
    }
    return DosError::None;
  });
}

DosError Dos::LockFolder(std::string_view path, FolderLock& outcome) {
  outcome = FolderLock::Taken;
  return Enter({.operation = DosOperation::Lock, .path = path}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    HostFolderLock lock;
    if (const int error = lock.Take(resolved.host_path); error != 0) {
      if (error == EWOULDBLOCK) {
        outcome = FolderLock::HeldElsewhere;
        return DosError::None;
      }
      return impl_->host_errors.Translate(error, HostOperation::Open);
    }
    impl_->folder_locks.push_back(std::move(lock));
    return DosError::None;
  });
}

}  // namespace vorlane
