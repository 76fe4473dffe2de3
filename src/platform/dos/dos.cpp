// The DOS services: command line, environment, file handles, attributes,
// delete and rename, free space, time and memory. Directory search is in
// dos_search.cpp.

#include "platform/dos/dos.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/cp437.h"
#include "platform/dos/dos_host_files.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace vorlane {
namespace {

constexpr uint64_t kLargestDosPosition = 0xFFFFFFFFu;

// Opens the regular file at a resolved host path. Reading follows a link in
// its place (a sysop's link works like a mount); writing never does: the last
// part is opened with O_NOFOLLOW, and a link there is refused. O_NONBLOCK
// stays on: a regular file ignores it, and a FIFO put under the name since it
// was looked up, or a pseudo-file that calls itself regular, can make neither
// the open nor a read wait.
DosError OpenHostFile(const std::string& host_path, int flags, HostOperation operation, DosError not_regular,
                      HostErrorNote& host_errors, int& fd, struct stat& st, PathResolver* resolved_by = nullptr) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  const int open_flags = flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (writing ? O_NOFOLLOW : 0);
  fd = resolved_by != nullptr && !writing ? resolved_by->OpenResolved(host_path, open_flags)
                                          : open(host_path.c_str(), open_flags, 0666);
  if (fd < 0) {
    const int error = errno;
    struct stat link;
    if (writing && error == ELOOP && lstat(host_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return DosError::AccessDenied;
    }
    return host_errors.Translate(error, operation);
  }
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    fd = -1;
    return host_errors.Translate(error, operation);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return not_regular;
  }
  return DosError::None;
}

// A replacement's bytes are handed to the disk in steps of this size as it
// is written: the large lists of a run (a web page, a JSON document of
// megabytes) then go out while the walk goes on, not all in the flush that
// puts each in place. Only a hint to the kernel: the flush still reports
// every error.
constexpr uint64_t kWritebackStep = 512 * 1024;

void StartWriteback(OpenFile& file, bool all) {
  if (file.position <= file.written_back || (!all && file.position - file.written_back < kWritebackStep)) return;
  sync_file_range(file.fd, static_cast<off_t>(file.written_back), static_cast<off_t>(file.position - file.written_back),
                  SYNC_FILE_RANGE_WRITE);
  file.written_back = file.position;
}

void CloseQuietly(int& fd) {
  close(fd);
  fd = -1;
}

}  // namespace

OwnFile OwnFile::NamedAfter(std::string_view path) {
  const size_t last_separator = path.find_last_of("\\/:");
  return OwnFile(std::string(last_separator == std::string_view::npos ? path : path.substr(last_separator + 1)));
}

Dos::Dos(DriveMap drives, const Clock& clock, IdleCall& idle)
    : impl_(std::make_unique<Impl>(std::move(drives), clock, idle)) {}

Dos::~Dos() {
  for (int fd : impl_->handles.OpenDescriptors()) close(fd);
  // Whatever ended the run before a replacement was committed: the file it
  // was to replace stays as it was.
  impl_->replacements.DiscardAll();
  // What a failed run put off is flushed all the same.
  CommitPutOffDirectories();
  ReleaseMemory();
}

PathResolver& Dos::resolver() { return impl_->resolver; }

DosFaults& Dos::faults() { return impl_->faults; }

// ---- Program, command line, environment ----

void Dos::SetCommandLine(std::string program_host_path, std::vector<std::string> args) {
  impl_->program_host_path = std::move(program_host_path);
  impl_->args = std::move(args);
  const std::string dir = HostParent(impl_->program_host_path);
  impl_->own_file_folder = CanonicalHostPath(dir).value_or(dir);
}

void Dos::SetOwnFileFolder(const std::string& host_dir) {
  impl_->own_file_folder = CanonicalHostPath(host_dir).value_or(host_dir);
  impl_->own_file_folder_chosen = true;
}

bool Dos::OwnFileFolderChosen() const { return impl_->own_file_folder_chosen; }

const std::string& Dos::OwnFileFolder() const { return impl_->own_file_folder; }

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

void Dos::SetEnvironment(std::string name, std::string value) {
  impl_->environment[std::move(name)] = std::move(value);
}

std::string Dos::GetEnv(std::string_view name) const {
  if (const auto set = impl_->environment.find(name); set != impl_->environment.end())
    return HostTextToDos(set->second);
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : HostTextToDos(value);
}

// ---- Handles ----

namespace {

// Where an own file lies: its name, upper-cased as DOS stores it, in the own
// folder. The name must be one 8.3 name: no separator, no way up or out.
DosError ResolveOwnFile(const std::string& folder, const OwnFile& file, ResolvedPath& out) {
  out = ResolvedPath{};
  if (folder.empty() || !IsShortName(file.name())) return DosError::PathNotFound;
  out.host_dir = folder;
  out.host_path = JoinHostPath(folder, Cp437ToUtf8(DosUpper(file.name())));
  out.can_create = true;
  struct stat st;
  if (stat(out.host_path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    out.exists = true;
    out.is_directory = S_ISDIR(st.st_mode);
  }
  return DosError::None;
}

}  // namespace

// ---- Every call's entry and the record of its failure ----

DosError Dos::Begin(const Call& call) {
  if (call.entry == Entry::IdleAndFault || call.entry == Entry::IdleOnly) impl_->idle.Idle();
  if (call.entry == Entry::IdleAndFault || call.entry == Entry::FaultOnly) {
    return impl_->faults.Check(call.operation, call.subject.empty() ? call.path : call.subject);
  }
  return DosError::None;
}

// The texts are copied only for a failure: a walk over many files fails
// rarely and succeeds often.
void Dos::Remember(const Call& call, DosError error) {
  if (call.is_question) return;
  impl_->last_failure = DosFailure{call.operation, std::string(call.path),          std::string(call.target),
                                   call.own_file,  impl_->host_errors.host_errno(), error,
                                   call.replaces};
}

Dos::Call Dos::HandleCall(DosOperation operation, int handle, Entry entry) {
  const OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return {.operation = operation, .path = {}, .entry = entry};
  return {.operation = operation, .path = file->name, .entry = entry, .own_file = file->own_file};
}

const DosFailure* Dos::LastFailure() const { return impl_->last_failure ? &*impl_->last_failure : nullptr; }

void Dos::NoteShortRead(int handle) {
  // Only the record is wanted: the file layer returns the error itself.
  IgnoreDosError(Enter(HandleCall(DosOperation::Read, handle, Entry::Plain), [] { return DosError::DiskRead; }));
}

DosError Dos::ResolveName(const FileName& name, ResolvedPath& resolved, NeedsHandle needs_handle) {
  if (needs_handle == NeedsHandle::Yes && impl_->handles.Full()) return DosError::TooManyOpenFiles;
  if (name.own_file != nullptr) return ResolveOwnFile(impl_->own_file_folder, *name.own_file, resolved);
  if (DosError error = impl_->resolver.Resolve(name.text, resolved); error != DosError::None) return error;
  // A file being replaced is reached through its replacement until then.
  impl_->replacements.Redirect(resolved);
  return DosError::None;
}

DosError Dos::Open(std::string_view path, FileAccess access, int& handle) {
  handle = -1;
  return Enter({.operation = DosOperation::Open, .path = path}, [&] { return OpenNamed({path}, access, handle); });
}

DosError Dos::Open(const OwnFile& file, FileAccess access, int& handle) {
  handle = -1;
  return Enter({.operation = DosOperation::Open, .path = file.name(), .own_file = true}, [&] {
    return OpenNamed({file.name(), &file}, access, handle);
  });
}

DosError Dos::OpenNamed(const FileName& name, FileAccess access, int& handle) {
  ResolvedPath resolved;
  if (DosError error = ResolveName(name, resolved, NeedsHandle::Yes); error != DosError::None) return error;
  if (!resolved.exists) return DosError::FileNotFound;
  if (resolved.is_directory) return DosError::AccessDenied;
  const int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
  int fd = -1;
  struct stat st {};
  if (DosError error = OpenHostFile(resolved.host_path, flags, HostOperation::Open, DosError::FileNotFound,
                                    impl_->host_errors, fd, st, name.own_file == nullptr ? &impl_->resolver : nullptr);
      error != DosError::None) {
    return error;
  }
  // Whoever runs the program, a read-only file stays unwritten.
  if (access != FileAccess::Read && IsReadOnly(st)) {
    CloseQuietly(fd);
    return DosError::AccessDenied;
  }
  if (access == FileAccess::Read) OfferOpenedLook(impl_->looked_by_caller, resolved.host_path, st);
  handle = impl_->handles.Add(
      {fd, access, st.st_dev, st.st_ino, DosSize(st.st_size), 0, std::string(name.text), name.own_file != nullptr});
  return DosError::None;
}

DosError Dos::Create(std::string_view path, int& handle) {
  handle = -1;
  return Enter({.operation = DosOperation::Create, .path = path}, [&] { return CreateNamed({path}, handle); });
}

DosError Dos::Create(const OwnFile& file, int& handle) {
  handle = -1;
  return Enter({.operation = DosOperation::Create, .path = file.name(), .own_file = true}, [&] {
    return CreateNamed({file.name(), &file}, handle);
  });
}

// DOS's create: an existing file is cut to nothing, a missing one is made.
// The existing file is opened without following a link in its place and cut
// only after that open, so a link's target is never touched; a new file is
// made with O_EXCL, so nothing that appeared under the name since it was
// looked up (a link, a FIFO) is written through either.
DosError Dos::CreateNamed(const FileName& name, int& handle) {
  ResolvedPath resolved;
  if (DosError error = ResolveName(name, resolved, NeedsHandle::Yes); error != DosError::None) return error;
  // A folder chosen for the own files (a state folder of the user's) is
  // made when the first of them is: a run that logs nothing leaves no trace.
  if (name.own_file != nullptr && impl_->own_file_folder_chosen) MakeFolders(impl_->own_file_folder);
  int fd = -1;
  struct stat st {};
  const auto cut_existing = [&]() {
    DosError error = OpenHostFile(resolved.host_path, O_RDWR, HostOperation::Create, DosError::AccessDenied,
                                  impl_->host_errors, fd, st);
    if (error != DosError::None) return error;
    if (IsReadOnly(st)) {
      CloseQuietly(fd);
      return DosError::AccessDenied;
    }
    if (ftruncate(fd, 0) != 0) {
      const int truncate_error = errno;
      CloseQuietly(fd);
      return impl_->host_errors.Translate(truncate_error, HostOperation::Create);
    }
    return DosError::None;
  };
  bool made = false;
  if (resolved.exists) {
    if (resolved.is_directory) return DosError::AccessDenied;
    const DosError error = cut_existing();
    if (error == DosError::FileNotFound) {
      made = true;  // gone since it was listed: make it afresh
    } else if (error != DosError::None) {
      return error;
    }
  } else {
    if (!resolved.can_create) return DosError::PathNotFound;
    made = true;
  }
  if (made) {
    DosError error = OpenHostFile(resolved.host_path, O_RDWR | O_CREAT | O_EXCL, HostOperation::Create,
                                  DosError::AccessDenied, impl_->host_errors, fd, st);
    // Made by another program since it was looked up (two runs that create
    // one log at the same moment): cut like any file that was there.
    struct stat now;
    if (error != DosError::None && lstat(resolved.host_path.c_str(), &now) == 0 && S_ISREG(now.st_mode)) {
      error = cut_existing();
    }
    // Nothing to create in: a directory on the way is missing.
    if (error != DosError::None) return error == DosError::FileNotFound ? DosError::PathNotFound : error;
    impl_->resolver.Invalidate(resolved.host_dir);
  }
  handle = impl_->handles.Add(
      {fd, FileAccess::ReadWrite, st.st_dev, st.st_ino, 0, 0, std::string(name.text), name.own_file != nullptr});
  return DosError::None;
}

DosError Dos::Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read) {
  bytes_read = 0;
  return EnterOnHandle(DosOperation::Read, handle, Entry::IdleAndFault, [&](OpenFile& file) {
    if (file.access == FileAccess::Write) return DosError::AccessDenied;
    while (bytes_read < buffer.size()) {
      const ssize_t n = pread(file.fd, buffer.data() + bytes_read, buffer.size() - bytes_read,
                              static_cast<off_t>(file.position + bytes_read));
      if (n < 0) {
        if (errno == EINTR) continue;
        file.position += bytes_read;
        return impl_->host_errors.Translate(errno, HostOperation::Read);
      }
      if (n == 0) break;  // the end of the file: a short read is no error
      const bool short_read = static_cast<size_t>(n) < buffer.size() - bytes_read;
      bytes_read += static_cast<size_t>(n);
      // A short read that came to the end the file had when it was opened
      // for reading met the end then: asking again would only meet it once
      // more (a file that grows is read on by the next read).
      if (short_read && file.access == FileAccess::Read && file.position + bytes_read >= file.size_at_open) break;
    }
    file.position += bytes_read;
    return DosError::None;
  });
}

DosError Dos::Write(int handle, std::span<const uint8_t> data) {
  size_t written = 0;
  const DosError error = WriteOnce(handle, data, written);
  if (error != DosError::DiskWrite || !RoomGiven()) return error;
  return WriteOnce(handle, data, written);
}

DosError Dos::WriteOnce(int handle, std::span<const uint8_t> data, size_t& written) {
  return EnterOnHandle(DosOperation::Write, handle, Entry::IdleAndFault, [&](OpenFile& file) {
    if (file.access == FileAccess::Read) return DosError::AccessDenied;
    // DOS writes a zero-length block to cut the file at the position;
    // nothing here asks for that, so an empty write writes nothing.
    if (file.position + (data.size() - written) > kLargestDosPosition) return DosError::DiskWrite;
    const size_t before = written;
    // What was written stays written, as with a seek and a write.
    const auto advance = [&] { file.position += written - before; };
    const uint64_t start = file.position;
    while (written < data.size()) {
      const ssize_t n =
          pwrite(file.fd, data.data() + written, data.size() - written, static_cast<off_t>(start + (written - before)));
      if (n < 0) {
        if (errno == EINTR) continue;
        advance();
        return impl_->host_errors.Translate(errno, HostOperation::Write);
      }
      if (n == 0) {
        advance();
        return DosError::DiskWrite;
      }
      written += static_cast<size_t>(n);
    }
    advance();
    if (file.replacement) StartWriteback(file, false);
    return DosError::None;
  });
}

bool Dos::RoomGiven() {
  if (!impl_->room_giver || impl_->giving_room) return false;
  impl_->giving_room = true;
  struct Done {
    bool& giving;
    ~Done() { giving = false; }
  } done{impl_->giving_room};
  return impl_->room_giver();
}

void Dos::SetRoomGiver(RoomGiver giver) { impl_->room_giver = std::move(giver); }

namespace {

// One host write at the file's end (O_APPEND for this write alone; on a
// kernel without that, the descriptor's O_APPEND for the moment): the bytes
// written, or -1 with errno. end is the file's offset behind them.
ssize_t WriteAtEnd(int fd, std::span<const uint8_t> data, off_t& end) {
  iovec piece{const_cast<uint8_t*>(data.data()), data.size()};
  ssize_t n = 0;
  do {
    n = pwritev2(fd, &piece, 1, -1, RWF_APPEND);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_APPEND) != 0) return -1;
    do {
      n = write(fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    const int write_error = errno;
    fcntl(fd, F_SETFL, flags);
    errno = write_error;
  }
  if (n >= 0) end = lseek(fd, 0, SEEK_CUR);
  return n;
}

// Whether the file ends exactly at size now.
bool EndsAt(int fd, off_t size) {
  struct stat st;
  return fstat(fd, &st) == 0 && st.st_size == size;
}

}  // namespace

DosError Dos::Append(int handle, std::span<const uint8_t> data, uint32_t& at) {
  // A failed append is taken back (or left behind what followed it): the
  // second try is the whole append again, at the end as it is then.
  const DosError error = AppendOnce(handle, data, at);
  if (error != DosError::DiskWrite || !RoomGiven()) return error;
  return AppendOnce(handle, data, at);
}

DosError Dos::AppendOnce(int handle, std::span<const uint8_t> data, uint32_t& at) {
  at = 0;
  return EnterOnHandle(DosOperation::Write, handle, Entry::IdleAndFault, [&](OpenFile& file) {
    if (file.access == FileAccess::Read) return DosError::AccessDenied;
    off_t end = 0;
    ssize_t n = WriteAtEnd(file.fd, data, end);
    if (n < 0) return impl_->host_errors.Translate(errno, HostOperation::Write);
    const off_t start = end - n;
    auto written = static_cast<size_t>(n);
    DosError error = DosError::None;
    // DOS reaches no byte beyond 4 GB.
    if (static_cast<uint64_t>(end) > kLargestDosPosition) error = DosError::DiskWrite;
    // The rest of a short write (the disk filled up) goes behind its first
    // part while that is still the file's end; it usually fails, and says why.
    while (written < data.size() && error == DosError::None) {
      n = EndsAt(file.fd, start + static_cast<off_t>(written)) ? WriteAtEnd(file.fd, data.subspan(written), end) : 0;
      if (n < 0) {
        error = impl_->host_errors.Translate(errno, HostOperation::Write);
      } else if (n == 0) {
        error = DosError::DiskWrite;  // another program's append came between, or nothing was taken
      } else {
        written += static_cast<size_t>(n);
      }
    }
    if (error != DosError::None) {
      // Taken back only while nothing follows it: a record another program
      // appended behind the torn one is never cut. (The reason stays the
      // write's: the host's error of the cut is not asked.)
      if (written > 0 && EndsAt(file.fd, start + static_cast<off_t>(written))) {
        while (ftruncate(file.fd, start) != 0 && errno == EINTR) {
        }
      }
      file.position = static_cast<uint64_t>(start);
      return error;
    }
    at = static_cast<uint32_t>(start);
    file.position = static_cast<uint64_t>(end);
    return DosError::None;
  });
}

// Seek, Position, Size and Close never wait on the host: no break check.
DosError Dos::Seek(int handle, uint32_t position) {
  return EnterOnHandle(DosOperation::Seek, handle, Entry::FaultOnly, [&](OpenFile& file) {
    file.position = position;
    return DosError::None;
  });
}

// A failure is named as the seek's: the position is where a seek left it.
DosError Dos::Position(int handle, uint32_t& position) {
  position = 0;
  return EnterOnHandle(DosOperation::Seek, handle, Entry::Plain, [&](OpenFile& file) {
    position = DosSize(static_cast<off_t>(file.position));
    return DosError::None;
  });
}

// A look at the file's attributes, as a failure names it.
DosError Dos::Size(int handle, uint32_t& size) {
  size = 0;
  return EnterOnHandle(DosOperation::Attributes, handle, Entry::Plain, [&](OpenFile& file) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) return impl_->host_errors.Translate(errno, HostOperation::Query);
    size = DosSize(st.st_size);
    return DosError::None;
  });
}

DosError Dos::Commit(int handle) {
  return EnterOnHandle(DosOperation::Commit, handle, Entry::IdleAndFault, [&](OpenFile& file) {
    if (fsync(file.fd) != 0) return impl_->host_errors.Translate(errno, HostOperation::Write);
    return DosError::None;
  });
}

// Closing must work while the run is ending, a break or not. The handle is
// gone whatever the close says, so its fault is asked once it is: the
// descriptor is closed all the same.
DosError Dos::Close(int handle) {
  std::optional<OpenFile> file = impl_->handles.Remove(handle);
  Call call{.operation = DosOperation::Close, .path = {}, .entry = Entry::Plain};
  if (file) {
    call.path = file->name;
    call.own_file = file->own_file;
  }
  return Enter(call, [&] {
    if (!file) return DosError::InvalidHandle;
    if (DosError fault = impl_->faults.Check(DosOperation::Close, file->name); fault != DosError::None) {
      close(file->fd);
      return fault;
    }
    if (file->replacement) StartWriteback(*file, true);
    // The descriptor is gone whatever close() says; EINTR is no failure.
    if (close(file->fd) != 0 && errno != EINTR) return impl_->host_errors.Translate(errno, HostOperation::Close);
    return DosError::None;
  });
}

// ---- Names and directories ----

DosError Dos::GetAttributes(std::string_view path, uint8_t& attributes, AttributeDetail detail) {
  attributes = 0;
  return Enter({.operation = DosOperation::Attributes, .path = path}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists) return DosError::FileNotFound;
    if (resolved.is_directory) {
      attributes = kAttrDirectory;
      return DosError::None;
    }
    if (detail == AttributeDetail::KindOnly) {
      attributes = kAttrArchive;
      return DosError::None;
    }
    struct stat st;
    if (stat(resolved.host_path.c_str(), &st) != 0) return impl_->host_errors.Translate(errno, HostOperation::Query);
    attributes = kAttrArchive | (IsReadOnly(st) ? kAttrReadOnly : 0);
    return DosError::None;
  });
}

DosError Dos::Delete(std::string_view path) {
  return Enter({.operation = DosOperation::Delete, .path = path}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists) return DosError::FileNotFound;
    if (resolved.is_directory) return DosError::AccessDenied;
    struct stat st;
    if (stat(resolved.host_path.c_str(), &st) != 0) return impl_->host_errors.Translate(errno, HostOperation::Delete);
    if (IsReadOnly(st)) return DosError::AccessDenied;
    if (unlink(resolved.host_path.c_str()) != 0) return impl_->host_errors.Translate(errno, HostOperation::Delete);
    impl_->resolver.Invalidate(resolved.host_dir);
    return DosError::None;
  });
}

DosError Dos::Rename(std::string_view from, std::string_view to) {
  const std::string subject = std::string(from) + " -> " + std::string(to);
  return Enter({.operation = DosOperation::Rename, .path = from, .subject = subject, .target = to}, [&] {
    ResolvedPath source;
    if (DosError error = impl_->resolver.Resolve(from, source); error != DosError::None) return error;
    ResolvedPath target;
    if (DosError error = impl_->resolver.Resolve(to, target); error != DosError::None) return error;
    if (source.drive != target.drive) return DosError::NotSameDevice;
    if (!source.exists) return DosError::FileNotFound;
    if (source.is_root) return DosError::AccessDenied;
    if (target.exists) return DosError::AccessDenied;  // DOS never replaces a file
    if (!target.can_create) return DosError::PathNotFound;
    if (int error = RenameNoReplace(source.host_path, target.host_path); error != 0) {
      return impl_->host_errors.Translate(error, HostOperation::Rename);
    }
    impl_->resolver.Invalidate(source.host_dir);
    impl_->resolver.Invalidate(target.host_dir);
    if (source.is_directory) {
      impl_->resolver.InvalidateTree(source.host_path);
      impl_->resolver.InvalidateTree(target.host_path);
    }
    return DosError::None;
  });
}

// A flush, like a file's: the same kind of fault.
DosError Dos::CommitDirectory(std::string_view path) {
  return Enter({.operation = DosOperation::Commit, .path = path}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    // Some file systems cannot flush a directory; their entries are as safe
    // as they will get.
    if (int error = SyncHostFolder(resolved.host_path); error != 0) {
      return impl_->host_errors.Translate(error, HostOperation::Write);
    }
    return DosError::None;
  });
}

DosError Dos::CommitDirectoryLater(std::string_view path) {
  return Enter({.operation = DosOperation::Commit, .path = path}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    std::vector<std::string>& put_off = impl_->put_off_commits;
    if (std::find(put_off.begin(), put_off.end(), resolved.host_path) == put_off.end()) {
      put_off.push_back(resolved.host_path);
    }
    return DosError::None;
  });
}

int Dos::CommitPutOffDirectories() {
  SyncHostFolders(impl_->put_off_commits, impl_->put_off_error);
  impl_->put_off_commits.clear();
  return impl_->put_off_error;
}

DosError Dos::CheckFolderWritable(std::string_view path) {
  return Enter({.operation = DosOperation::Access, .path = path, .is_question = true}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({path}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    // The host's own answer for this user (root may write a folder whose
    // owner may not), and EROFS for a read-only mount.
    if (faccessat(AT_FDCWD, resolved.host_path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Create);
    }
    return DosError::None;
  });
}

int64_t Dos::FreeSpace(uint8_t drive) {
  impl_->idle.Idle();
  std::optional<int64_t>* asked = drive < impl_->free_space.size() ? &impl_->free_space[drive] : nullptr;
  if (asked != nullptr && asked->has_value()) return **asked;
  const int64_t bytes = HostFreeSpace(drive);
  if (asked != nullptr && impl_->passes > 0) *asked = bytes;
  return bytes;
}

void Dos::ShowHostNames() { impl_->resolver.SetNaming(DosNaming::HostNames); }

DosError Dos::SpelledAsShown(std::string_view dos_path, std::string& spelled) {
  ResolvedPath resolved;
  if (DosError error = impl_->resolver.Resolve(dos_path, resolved); error != DosError::None) return error;
  if (!resolved.exists || resolved.drive == 0) return DosError::FileNotFound;
  const std::string* root = impl_->drives.Root(resolved.drive);
  if (root == nullptr || !resolved.host_path.starts_with(*root)) return DosError::FileNotFound;
  std::string rest = resolved.host_path.substr(root->size());
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty() || rest.front() != '\\') rest.insert(rest.begin(), '\\');
  spelled = std::string(1, static_cast<char>('A' + resolved.drive - 1)) + ":" + rest;
  return DosError::None;
}

void Dos::BeginPass() {
  if (impl_->passes++ > 0) return;
  impl_->resolver.BeginPass();
  impl_->free_space.fill(std::nullopt);
}

void Dos::EndPass() {
  if (impl_->passes == 0 || --impl_->passes > 0) return;
  impl_->resolver.EndPass();
  impl_->free_space.fill(std::nullopt);
}

int64_t Dos::HostFreeSpace(uint8_t drive) {
  std::string host_dir;
  if (drive == 0) {
    auto root = impl_->resolver.CurrentDriveRoot();
    if (!root) return -1;
    host_dir = *root;
  } else {
    const std::string* root = impl_->drives.Root(drive);
    if (root == nullptr) return -1;
    host_dir = *root;
  }
  // A drive whose root is no directory does not exist for its paths; the
  // file system it lies on is no answer for it either.
  struct stat st;
  if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  struct statvfs vfs;
  if (statvfs(host_dir.c_str(), &vfs) != 0) return -1;
  constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  const uint64_t available = vfs.f_bavail;
  const uint64_t block = vfs.f_frsize;
  if (block != 0 && available > kLargest / block) return static_cast<int64_t>(kLargest);
  return static_cast<int64_t>(available * block);
}

// ---- Where paths lie on the host, for messages ----

namespace {

constexpr int kDeepestPath = 64;  // parts of a path; a DOS path has far fewer

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string Dos::HostPathOf(std::string_view dos_path) {
  // The deepest folder on the way that exists, and the parts below it as
  // they were given.
  std::string existing(dos_path);
  std::string below;
  for (int part = 0; part < kDeepestPath; ++part) {
    ResolvedPath resolved;
    if (impl_->resolver.Resolve(existing, resolved) == DosError::None && !resolved.host_path.empty()) {
      return below.empty() ? resolved.host_path : JoinHostPath(resolved.host_path, below);
    }
    const size_t drive = existing.size() >= 2 && existing[1] == ':' ? 2 : 0;
    size_t cut = existing.size();
    while (cut > drive && !IsSeparator(existing[cut - 1])) --cut;
    const std::string name = existing.substr(cut);
    if (name.empty()) return {};  // a drive or its root that does not resolve: not mapped
    below = below.empty() ? Cp437ToUtf8(name) : JoinHostPath(Cp437ToUtf8(name), below);
    // Keep a root's own separator ("C:\NAME" -> "C:\"); a name alone is in
    // the current folder.
    const bool root_separator = cut == drive + 1;
    existing.resize(cut > drive && !root_separator ? cut - 1 : cut);
    if (existing.empty()) existing.push_back('.');
  }
  return {};
}

std::string Dos::HostPathOf(const OwnFile& file) const {
  if (impl_->own_file_folder.empty()) return {};
  return JoinHostPath(impl_->own_file_folder, Cp437ToUtf8(DosUpper(file.name())));
}

// ---- Date, time, memory ----

LocalTime Dos::Now() const { return impl_->clock.Now(); }

void Dos::SetFreeMemory(size_t bytes) {
  ReleaseMemory();
  // Anonymous pages read as zeros until written: the free memory is all
  // zeros, as before, without the host filling it up front.
  void* memory =
      bytes == 0 ? MAP_FAILED : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory != MAP_FAILED) {
    impl_->memory = static_cast<uint8_t*>(memory);
    impl_->memory_size = bytes;
  }
}

void Dos::ReleaseMemory() {
  if (impl_->memory != nullptr) munmap(impl_->memory, impl_->memory_size);
  impl_->memory = nullptr;
  impl_->memory_size = 0;
  impl_->memory_used = 0;
}

DosError Dos::AllocateParagraphs(uint32_t paragraphs, uint8_t*& block) {
  block = nullptr;
  constexpr uint64_t kParagraphBytes = 16;
  const uint64_t bytes = static_cast<uint64_t>(paragraphs) * kParagraphBytes;
  if (bytes > impl_->memory_size - impl_->memory_used) return DosError::InsufficientMemory;
  block = impl_->memory + impl_->memory_used;
  impl_->memory_used += static_cast<size_t>(bytes);
  return DosError::None;
}

}  // namespace vorlane
