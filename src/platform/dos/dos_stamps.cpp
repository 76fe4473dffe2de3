// File stamps and cutting a file back: what tells the program that another
// one (FBB) changed a file it read, and what takes back a write that failed
// halfway.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"

namespace vorlane {
namespace {

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.changed_ns = Nanoseconds(st.st_ctim);
  stamp.modified_ns = Nanoseconds(st.st_mtim);
  return stamp;
}

}  // namespace

DosError Dos::Stamp(int handle, FileStamp& stamp) {
  stamp = FileStamp{};
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return impl_->host_errors.Translate(errno, HostOperation::Query);
  stamp = StampOf(st);
  return DosError::None;
}

DosError Dos::Stamp(std::string_view path, FileStamp& stamp) {
  stamp = FileStamp{};
  // A look at a file's status, like Size: it never waits, and no fault of
  // a failing disk is made for it.
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) return error;
  impl_->replacements.Redirect(resolved);
  if (!resolved.exists) return DosError::FileNotFound;
  if (resolved.is_directory) return DosError::AccessDenied;
  struct stat st;
  if (stat(resolved.host_path.c_str(), &st) != 0) return impl_->host_errors.Translate(errno, HostOperation::Query);
  stamp = StampOf(st);
  return DosError::None;
}

// The cut that takes back a failed write is part of that write: a failure
// is named as the write's.
DosError Dos::Truncate(int handle, uint32_t size) {
  return EnterOnHandle(DosOperation::Write, handle, Entry::Plain, [&](OpenFile& file) {
    if (file.access == FileAccess::Read) return DosError::AccessDenied;
    while (ftruncate(file.fd, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return impl_->host_errors.Translate(errno, HostOperation::Write);
    }
    // The handle's own position (reads and writes take place there, not at
    // the host's): the next write follows what is left.
    file.position = size;
    return DosError::None;
  });
}

}  // namespace vorlane
