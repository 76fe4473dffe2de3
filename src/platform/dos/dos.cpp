// The DOS services: command line, environment, file handles, attributes,
// delete and rename, free space, time and memory. Directory search is in
// dos_search.cpp.

#include "platform/dos/dos.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/video/cp437.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_state.h"
#include "platform/keyboard.h"

namespace vorlane {
namespace {

constexpr uint64_t kLargestDosPosition = 0xFFFFFFFFu;

// Opens a regular file. O_NONBLOCK keeps a FIFO that appeared under the name
// since it was looked up from hanging the run; it is refused as soon as it is
// seen.
DosError OpenRegular(const std::string& host_path, int flags, HostOperation operation,
                     DosError not_regular, int& fd, struct stat& st) {
  fd = open(host_path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosErrorFromHost(errno, operation);
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    fd = -1;
    return DosErrorFromHost(error, operation);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return not_regular;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return DosError::None;
}

// rename() that never replaces an existing target, as DOS's rename never
// does. File systems without RENAME_NOREPLACE get a hard link (which cannot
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

}  // namespace

Dos::Dos(DriveMap drives, const Clock& clock)
    : impl_(std::make_unique<Impl>(std::move(drives), clock)) {}

Dos::~Dos() {
  for (int fd : impl_->handles.OpenDescriptors()) close(fd);
}

PathResolver& Dos::resolver() { return impl_->resolver; }

DosFaults& Dos::faults() { return impl_->faults; }

// ---- Program, command line, environment ----

void Dos::SetCommandLine(std::string program_host_path, std::vector<std::string> args) {
  impl_->program_host_path = std::move(program_host_path);
  impl_->args = std::move(args);
}

std::string Dos::ProgramPath() const {
  const std::string dir = HostParent(impl_->program_host_path);
  const std::string canonical_dir = CanonicalHostPath(dir).value_or(dir);
  const std::string program = JoinHostPath(canonical_dir, "VORLANE.EXE");
  if (auto dos_path = impl_->drives.DosPathForHost(program)) return *dos_path;
  return HostTextToDos(program);
}

int Dos::ParamCount() const { return static_cast<int>(impl_->args.size()); }

std::string Dos::ParamStr(int index) const {
  if (index == 0) return ProgramPath();
  if (index < 0 || index > ParamCount()) return {};
  return HostTextToDos(impl_->args[static_cast<size_t>(index - 1)]);
}

std::string Dos::GetEnv(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : HostTextToDos(value);
}

// ---- Handles ----

DosError Dos::Open(std::string_view path, FileAccess access, int& handle) {
  CheckBreak();
  handle = -1;
  if (DosError fault = impl_->faults.Check(DosOperation::Open); fault != DosError::None) return fault;
  if (impl_->handles.Full()) return DosError::TooManyOpenFiles;
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) {
    return error;
  }
  if (!resolved.exists) return DosError::FileNotFound;
  if (resolved.is_directory) return DosError::AccessDenied;
  struct stat st;
  if (stat(resolved.host_path.c_str(), &st) != 0) return DosErrorFromHost(errno, HostOperation::Open);
  if (access != FileAccess::Read && IsReadOnly(st)) return DosError::AccessDenied;

  const int flags = access == FileAccess::Read    ? O_RDONLY
                    : access == FileAccess::Write ? O_WRONLY
                                                  : O_RDWR;
  int fd;
  if (DosError error = OpenRegular(resolved.host_path, flags, HostOperation::Open,
                                   DosError::FileNotFound, fd, st);
      error != DosError::None) {
    return error;
  }
  handle = impl_->handles.Add({fd, access, st.st_dev, st.st_ino, DosSize(st.st_size), 0});
  return DosError::None;
}

DosError Dos::Create(std::string_view path, int& handle) {
  CheckBreak();
  handle = -1;
  if (DosError fault = impl_->faults.Check(DosOperation::Create); fault != DosError::None) return fault;
  if (impl_->handles.Full()) return DosError::TooManyOpenFiles;
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) {
    return error;
  }
  int flags = O_RDWR | O_CREAT | O_TRUNC;
  struct stat st;
  if (resolved.exists) {
    if (resolved.is_directory) return DosError::AccessDenied;
    if (stat(resolved.host_path.c_str(), &st) != 0) {
      return DosErrorFromHost(errno, HostOperation::Create);
    }
    if (IsReadOnly(st)) return DosError::AccessDenied;
  } else {
    if (!resolved.can_create) return DosError::PathNotFound;
    // Something DOS cannot see may hold the name (a FIFO, a dangling link):
    // never create through it.
    flags |= O_EXCL;
  }
  int fd;
  if (DosError error = OpenRegular(resolved.host_path, flags, HostOperation::Create,
                                   DosError::AccessDenied, fd, st);
      error != DosError::None) {
    return error;
  }
  if (!resolved.exists) impl_->resolver.Invalidate(resolved.host_dir);
  handle = impl_->handles.Add({fd, FileAccess::ReadWrite, st.st_dev, st.st_ino, 0, 0});
  return DosError::None;
}

DosError Dos::Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read) {
  CheckBreak();
  bytes_read = 0;
  if (DosError fault = impl_->faults.Check(DosOperation::Read); fault != DosError::None) return fault;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  if (file->access == FileAccess::Write) return DosError::AccessDenied;
  while (bytes_read < buffer.size()) {
    const ssize_t n = read(file->fd, buffer.data() + bytes_read, buffer.size() - bytes_read);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromHost(errno, HostOperation::Read);
    }
    if (n == 0) break;  // the end of the file: a short read is no error
    bytes_read += static_cast<size_t>(n);
  }
  return DosError::None;
}

DosError Dos::Write(int handle, std::span<const uint8_t> data) {
  CheckBreak();
  if (DosError fault = impl_->faults.Check(DosOperation::Write); fault != DosError::None) return fault;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  if (file->access == FileAccess::Read) return DosError::AccessDenied;
  // DOS writes a zero-length block to cut the file at the position; nothing
  // here asks for that, so an empty write writes nothing.
  const off_t position = lseek(file->fd, 0, SEEK_CUR);
  if (position < 0) return DosErrorFromHost(errno, HostOperation::Write);
  if (static_cast<uint64_t>(position) + data.size() > kLargestDosPosition) {
    return DosError::DiskWrite;
  }
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = write(file->fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromHost(errno, HostOperation::Write);
    }
    if (n == 0) return DosError::DiskWrite;
    written += static_cast<size_t>(n);
  }
  return DosError::None;
}

DosError Dos::Seek(int handle, uint32_t position) {
  if (DosError fault = impl_->faults.Check(DosOperation::Seek); fault != DosError::None) return fault;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  if (lseek(file->fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    return DosErrorFromHost(errno, HostOperation::Seek);
  }
  return DosError::None;
}

DosError Dos::Position(int handle, uint32_t& position) {
  position = 0;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  const off_t at = lseek(file->fd, 0, SEEK_CUR);
  if (at < 0) return DosErrorFromHost(errno, HostOperation::Seek);
  position = DosSize(at);
  return DosError::None;
}

DosError Dos::Size(int handle, uint32_t& size) {
  size = 0;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return DosErrorFromHost(errno, HostOperation::Query);
  size = DosSize(st.st_size);
  return DosError::None;
}

DosError Dos::Commit(int handle) {
  CheckBreak();
  if (DosError fault = impl_->faults.Check(DosOperation::Commit); fault != DosError::None) return fault;
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  if (fsync(file->fd) != 0) return DosErrorFromHost(errno, HostOperation::Write);
  return DosError::None;
}

// No break check: closing must work while the run is ending.
DosError Dos::Close(int handle) {
  std::optional<OpenFile> file = impl_->handles.Remove(handle);
  if (!file) return DosError::InvalidHandle;
  if (DosError fault = impl_->faults.Check(DosOperation::Close); fault != DosError::None) {
    close(file->fd);
    return fault;
  }
  // The descriptor is gone whatever close() says; EINTR is no failure.
  if (close(file->fd) != 0 && errno != EINTR) return DosErrorFromHost(errno, HostOperation::Close);
  return DosError::None;
}

// ---- Names and directories ----

DosError Dos::GetAttributes(std::string_view path, uint8_t& attributes) {
  CheckBreak();
  attributes = 0;
  if (DosError fault = impl_->faults.Check(DosOperation::Attributes); fault != DosError::None) return fault;
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) {
    return error;
  }
  if (!resolved.exists) return DosError::FileNotFound;
  if (resolved.is_directory) {
    attributes = kAttrDirectory;
    return DosError::None;
  }
  struct stat st;
  if (stat(resolved.host_path.c_str(), &st) != 0) return DosErrorFromHost(errno, HostOperation::Query);
  attributes = kAttrArchive | (IsReadOnly(st) ? kAttrReadOnly : 0);
  return DosError::None;
}

DosError Dos::Delete(std::string_view path) {
  CheckBreak();
  if (DosError fault = impl_->faults.Check(DosOperation::Delete); fault != DosError::None) return fault;
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) {
    return error;
  }
  if (!resolved.exists) return DosError::FileNotFound;
  if (resolved.is_directory) return DosError::AccessDenied;
  struct stat st;
  if (stat(resolved.host_path.c_str(), &st) != 0) {
    return DosErrorFromHost(errno, HostOperation::Delete);
  }
  if (IsReadOnly(st)) return DosError::AccessDenied;
  if (unlink(resolved.host_path.c_str()) != 0) {
    return DosErrorFromHost(errno, HostOperation::Delete);
  }
  impl_->resolver.Invalidate(resolved.host_dir);
  return DosError::None;
}

DosError Dos::Rename(std::string_view from, std::string_view to) {
  CheckBreak();
  if (DosError fault = impl_->faults.Check(DosOperation::Rename); fault != DosError::None) return fault;
  ResolvedPath source;
  if (DosError error = impl_->resolver.Resolve(from, source); error != DosError::None) {
    return error;
  }
  ResolvedPath target;
  if (DosError error = impl_->resolver.Resolve(to, target); error != DosError::None) {
    return error;
  }
  if (source.drive != 0 && target.drive != 0 && source.drive != target.drive) {
    return DosError::NotSameDevice;
  }
  if (!source.exists) return DosError::FileNotFound;
  if (source.is_root) return DosError::AccessDenied;
  if (target.exists) return DosError::AccessDenied;  // DOS never replaces a file
  if (!target.can_create) return DosError::PathNotFound;
  if (int error = RenameNoReplace(source.host_path, target.host_path); error != 0) {
    return DosErrorFromHost(error, HostOperation::Rename);
  }
  impl_->resolver.Invalidate(source.host_dir);
  impl_->resolver.Invalidate(target.host_dir);
  if (source.is_directory) impl_->resolver.Invalidate(source.host_path);
  return DosError::None;
}

DosError Dos::CommitDirectory(std::string_view path) {
  CheckBreak();
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(path, resolved); error != DosError::None) {
    return error;
  }
  if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
  const int fd = open(resolved.host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromHost(errno, HostOperation::Open);
  // Some file systems cannot flush a directory (EINVAL); their entries are
  // as safe as they will get.
  const bool failed = fsync(fd) != 0 && errno != EINVAL;
  const int error = errno;
  close(fd);
  return failed ? DosErrorFromHost(error, HostOperation::Write) : DosError::None;
}

int64_t Dos::FreeSpace(uint8_t drive) {
  CheckBreak();
  std::string host_dir = ".";
  if (drive != 0) {
    const std::string* root = impl_->drives.Root(drive);
    if (root == nullptr) return -1;
    host_dir = *root;
    // A drive whose root is no directory does not exist for its paths; the
    // file system it lies on is no answer for it either.
    struct stat st;
    if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  }
  struct statvfs vfs;
  if (statvfs(host_dir.c_str(), &vfs) != 0) return -1;
  constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t available = vfs.f_bavail;
  const uint64_t block = vfs.f_frsize;
  if (block != 0 && available > kLargest / block) return static_cast<int64_t>(kLargest);
  return static_cast<int64_t>(available * block);
}

// ---- Date, time, memory ----

LocalTime Dos::Now() const { return impl_->clock.Now(); }

void Dos::SetFreeMemory(size_t bytes) {
  impl_->memory.assign(bytes, 0);
  impl_->memory_used = 0;
}

DosError Dos::AllocateParagraphs(uint32_t paragraphs, uint8_t*& block) {
  block = nullptr;
  constexpr uint64_t kParagraphBytes = 16;
  const uint64_t bytes = static_cast<uint64_t>(paragraphs) * kParagraphBytes;
  if (bytes > impl_->memory.size() - impl_->memory_used) return DosError::InsufficientMemory;
  block = impl_->memory.data() + impl_->memory_used;
  impl_->memory_used += static_cast<size_t>(bytes);
  return DosError::None;
}

}  // namespace vorlane
