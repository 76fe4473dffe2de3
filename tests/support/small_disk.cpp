/*
 * Moves the calling process into its own mount namespace once, then mounts a size-limited tmpfs
 * over a folder for the lifetime of each object. The constructor goes through Unavailable() first,
 * so no mount is attempted before the namespace change has succeeded. Failures are reported as
 * test failures instead of being thrown, and mounted_ tells the destructor whether there is
 * anything to undo.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vorlane::testing {
namespace {

constexpr size_t kPage = 4096;

bool WriteProcFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// Enters the namespaces once; the reason it could not, or "".
std::string EnterOwnMountNamespace() {
  // Both ids are read before unshare, because in a new user namespace without maps they would read
  // as the overflow id.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid == 0) {
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
  } else {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
    }
    // This user is root inside, with the rights to mount there alone.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return "the user namespace's id maps cannot be written";
    }
  }
  // Nothing mounted from here on reaches the namespace the test came from.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("making the mounts private: ") + std::strerror(errno);
  }
  return "";
}

}  // namespace

std::string SmallDisk::Unavailable() {
  // The static runs the namespace change once per process and keeps its result, so later disks
  // share the namespace or get the same reason.
  static const std::string why = EnterOwnMountNamespace();
  return why;
}

SmallDisk::SmallDisk(std::string path, size_t pages) : path_(std::move(path)) {
  const std::string why = Unavailable();
  if (!why.empty()) {
    ADD_FAILURE() << why;
    return;
  }
  // The limit is in bytes: 3 pages give "size=12288,mode=0755".
  const std::string options = "size=" + std::to_string(pages * kPage) + ",mode=0755";
  if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    ADD_FAILURE() << "mounting a tmpfs at " << path_ << ": " << std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount out of the tree even while files on it are still open.
  if (mounted_ && umount2(path_.c_str(), MNT_DETACH) != 0) ADD_FAILURE() << "unmounting " << path_;
}

}  // namespace vorlane::testing
