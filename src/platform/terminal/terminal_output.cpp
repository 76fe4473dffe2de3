/*
 * Queues bytes in one string and writes as much as the descriptor or sink takes, with sent_
 * marking how far it got. ForDescriptor picks the descriptor: a reopened one that this object
 * closes, or the caller's with its flags changed and remembered. Flush is called again for as long
 * as it returns false.
 */
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vorlane {
namespace {

// The same open file, that is: the same device or pipe.
bool SameFile(int a, int b) {
  struct stat first {
  }, second{};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino && first.st_rdev == second.st_rdev;
}

}  // namespace

TerminalOutput TerminalOutput::ForDescriptor(int fd) {
  TerminalOutput output;
  if (fd < 0) {
    output.gone_ = true;
    return output;
  }
  output.fd_ = fd;
  struct stat status {};
  // A regular file takes every write at once.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return output;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // O_NOCTTY keeps the open from making this the controlling terminal; O_NONBLOCK also keeps the
  // open itself from waiting on a pipe.
  const int own = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (own >= 0 && SameFile(own, fd)) {
    output.fd_ = own;
    output.own_fd_ = true;
    return output;
  }
  if (own >= 0) close(own);
  const int flags = fcntl(fd, F_GETFL);
  // Flags that already hold O_NONBLOCK are not recorded, so nothing is put back for them later.
  if (flags >= 0 && !(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
    output.shared_flags_fd_ = fd;
    output.shared_flags_ = flags;
  }
  return output;
}

TerminalOutput::~TerminalOutput() {
  if (own_fd_) close(fd_);
  if (shared_flags_fd_ >= 0) fcntl(shared_flags_fd_, F_SETFL, shared_flags_);
}

TerminalOutput::TerminalOutput(TerminalOutput&& other) noexcept
    : sink_(std::move(other.sink_)),
      fd_(other.fd_),
      own_fd_(other.own_fd_),
      shared_flags_fd_(other.shared_flags_fd_),
      shared_flags_(other.shared_flags_),
      gone_(other.gone_),
      queued_(std::move(other.queued_)),
      sent_(other.sent_) {
  // The moved-from object must neither close the descriptor nor reset the flags when it is
  // destroyed.
  other.own_fd_ = false;
  other.shared_flags_fd_ = -1;
  other.queued_.clear();
  other.sent_ = 0;
}

bool TerminalOutput::Flush() {
  while (pending() && !gone_) {
    const std::string_view rest = std::string_view(queued_).substr(sent_);
    size_t taken = 0;
    if (sink_) {
      taken = sink_(rest);
    } else {
      const ssize_t n = write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        // Hung up or closed: there is nobody left to show anything to.
        gone_ = true;
        break;
      }
      taken = n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Nothing taken means full for now; looping on would spin.
    if (taken == 0) break;
    sent_ += taken;
  }
  // Also true once the terminal is gone, so a caller waiting for the queue to empty does not wait
  // forever.
  if (gone_ || !pending()) {
    queued_.clear();
    sent_ = 0;
    return true;
  }
  // Keep the queue from growing a dead head.
  if (sent_ > 4096 && sent_ * 2 > queued_.size()) {
    queued_.erase(0, sent_);
    sent_ = 0;
  }
  return false;
}

bool TerminalOutput::Discard() {
  const bool dropped = pending();
  queued_.clear();
  sent_ = 0;
  return dropped;
}

void TerminalOutput::ResumeAfterStop() {
  if (shared_flags_fd_ >= 0) fcntl(shared_flags_fd_, F_SETFL, shared_flags_ | O_NONBLOCK);
}

void TerminalOutput::GiveBackSharedDescriptor() {
  if (shared_flags_fd_ < 0) return;
  fcntl(shared_flags_fd_, F_SETFL, shared_flags_);
  // From here on ResumeAfterStop and the destructor leave the flags alone.
  shared_flags_fd_ = -1;
}

}  // namespace vorlane
