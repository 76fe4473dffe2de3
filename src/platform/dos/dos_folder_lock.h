#pragma once
// The lock of a run on a host folder: flock(2) on the folder's own
// descriptor. It needs no file of its own, holds whatever is renamed inside
// the folder, and the kernel releases it when the process ends, a kill
// included, so a killed run never blocks the next one.

#include <string>

namespace vorlane {

class HostFolderLock {
 public:
  HostFolderLock() = default;
  ~HostFolderLock();
  HostFolderLock(HostFolderLock&& other) noexcept;
  HostFolderLock& operator=(HostFolderLock&& other) noexcept;
  HostFolderLock(const HostFolderLock&) = delete;
  HostFolderLock& operator=(const HostFolderLock&) = delete;

  // Takes the lock on folder without waiting: 0 (held by this object from
  // now on), EWOULDBLOCK when another process holds it, or the host's errno
  // of a failure.
  int Take(const std::string& folder);
  // Whether another process holds the lock on folder now: 0 when it is
  // free, EWOULDBLOCK when it is held, else the host's errno. Takes the
  // lock shared for that moment only; this object holds nothing after it.
  static int Probe(const std::string& folder);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vorlane
