#include "platform/host_config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorlane {
namespace {

constexpr off_t kLargest = 1 << 20;

}  // namespace

bool ReadHostConfigFile(const std::string& path, std::string& bytes, std::string& reason) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "is a folder" : "is no regular file";
    ok = false;
  } else if (st.st_size > kLargest) {
    reason = "larger than a megabyte";
    ok = false;
  }
  bytes.clear();
  char buffer[8192];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > static_cast<size_t>(kLargest)) {
      reason = "larger than a megabyte";
      ok = false;
    }
  }
  close(fd);
  return ok;
}

bool IsHostFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace vorlane
