// Files replaced whole: a second name for a file, a rename over an existing
// file, and a file written beside its target that takes its place when it is
// complete. With these a run that fails or is killed at any moment leaves
// every file it replaces either as it was or as it was meant to become.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host_files.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_state.h"

namespace vorlane {
namespace {

// What DOS would refuse to delete or overwrite in a target's place: a
// directory, a link (a file the program writes is never reached through
// one), a read-only file.
DosError RefusedInPlace(const ResolvedPath& target, HostErrorNote& host_errors, struct stat& st) {
  if (target.is_directory) return DosError::AccessDenied;
  if (lstat(target.host_path.c_str(), &st) != 0) return host_errors.Translate(errno, HostOperation::Query);
  if (!S_ISREG(st.st_mode) || IsReadOnly(st)) return DosError::AccessDenied;
  return DosError::None;
}

// The two ends of a rename: resolved, on one drive, a file to move.
DosError ResolveBothEnds(PathResolver& resolver, std::string_view from, std::string_view to, ResolvedPath& source,
                         ResolvedPath& target) {
  if (DosError error = resolver.Resolve(from, source); error != DosError::None) return error;
  if (DosError error = resolver.Resolve(to, target); error != DosError::None) return error;
  if (source.drive != target.drive) return DosError::NotSameDevice;
  if (!source.exists) return DosError::FileNotFound;
  if (source.is_directory || source.is_root) return DosError::AccessDenied;
  return DosError::None;
}

}  // namespace

DosError Dos::KeepAs(std::string_view path, std::string_view second, KeepKind kind) {
  const std::string subject = std::string(path) + " -> " + std::string(second);
  return Enter({.operation = DosOperation::Rename, .path = path, .subject = subject, .target = second}, [&] {
    ResolvedPath source, target;
    if (DosError error = ResolveBothEnds(impl_->resolver, path, second, source, target); error != DosError::None) {
      return error;
    }
    if (target.exists) return DosError::AccessDenied;  // as Rename: never replaced
    if (!target.can_create) return DosError::PathNotFound;
    int error = 0;
    if (kind == KeepKind::SecondName && link(source.host_path.c_str(), target.host_path.c_str()) != 0) error = errno;
    if (kind == KeepKind::Copy || LinksUnsupported(error)) {
      error = CopyHostFileWhole(source.host_path, target.host_path);
    }
    impl_->resolver.Invalidate(target.host_dir);
    if (error != 0) return impl_->host_errors.Translate(error, HostOperation::Rename);
    return DosError::None;
  });
}

DosError Dos::RenameOver(std::string_view from, std::string_view to) {
  const std::string subject = std::string(from) + " -> " + std::string(to);
  const Call call{.operation = DosOperation::Rename, .path = from, .subject = subject, .target = to, .replaces = true};
  return Enter(call, [&] {
    ResolvedPath source, target;
    if (DosError error = ResolveBothEnds(impl_->resolver, from, to, source, target); error != DosError::None) {
      return error;
    }
    if (target.exists) {
      struct stat st;
      if (DosError refused = RefusedInPlace(target, impl_->host_errors, st); refused != DosError::None) return refused;
    } else if (!target.can_create) {
      return DosError::PathNotFound;
    }
    const int error = rename(source.host_path.c_str(), target.host_path.c_str()) == 0 ? 0 : errno;
    impl_->resolver.Invalidate(source.host_dir);
    impl_->resolver.Invalidate(target.host_dir);
    if (error != 0) return impl_->host_errors.Translate(error, HostOperation::Rename);
    return DosError::None;
  });
}

DosError Dos::CheckWritable(std::string_view path, WritableAs how) {
  return Enter({.operation = DosOperation::Access, .path = path}, [&] {
    ResolvedPath target;
    if (DosError refused = ResolveName({path}, target); refused != DosError::None) return refused;
    if (target.exists) {
      struct stat st;
      if (DosError refused = RefusedInPlace(target, impl_->host_errors, st); refused != DosError::None) return refused;
      if (faccessat(AT_FDCWD, target.host_path.c_str(), W_OK, AT_EACCESS) != 0) {
        return impl_->host_errors.Translate(errno, HostOperation::Open);
      }
    } else if (how == WritableAs::InPlace) {
      return DosError::FileNotFound;
    } else if (!target.can_create) {
      return DosError::PathNotFound;
    }
    // A replacement is made beside the file and renamed over it.
    if (how == WritableAs::Replaced && faccessat(AT_FDCWD, target.host_dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Create);
    }
    return DosError::None;
  });
}

DosError Dos::CreateReplacement(std::string_view path, int& handle) {
  handle = -1;
  return Enter({.operation = DosOperation::Create, .path = path}, [&] {
    if (impl_->handles.Full()) return DosError::TooManyOpenFiles;
    ResolvedPath target;
    if (DosError error = impl_->resolver.Resolve(path, target); error != DosError::None) return error;
    std::optional<mode_t> mode;  // a new list gets the umask's permissions
    if (target.exists) {
      struct stat st;
      if (DosError refused = RefusedInPlace(target, impl_->host_errors, st); refused != DosError::None) return refused;
      mode = st.st_mode & 07777;  // the list keeps the permissions it had
    } else if (!target.can_create) {
      return DosError::PathNotFound;
    }
    // One left by a run that was killed is no one's now: this run holds the
    // lock of the installation.
    if (const Replacement* pending = impl_->replacements.ForTarget(target.host_path)) {
      unlink(pending->temporary.c_str());
    }
    const std::string temporary = ReplacementPathFor(target.host_path);
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return impl_->host_errors.Translate(errno, HostOperation::Create);
    struct stat st;
    if ((mode && fchmod(fd, *mode) != 0) || fstat(fd, &st) != 0) {
      const int error = errno;
      close(fd);
      unlink(temporary.c_str());
      return impl_->host_errors.Translate(error, HostOperation::Create);
    }
    impl_->replacements.Add({target.host_path, temporary});
    impl_->resolver.Invalidate(target.host_dir);
    OpenFile file{fd, FileAccess::ReadWrite, st.st_dev, st.st_ino, 0, 0, std::string(path)};
    file.replacement = true;
    handle = impl_->handles.Add(std::move(file));
    return DosError::None;
  });
}

// The rename that puts it in place, as a failing disk would refuse it. It
// takes the place of the file it replaces: that file being there is no
// reason.
DosError Dos::CommitReplacement(std::string_view path) {
  return Enter({.operation = DosOperation::Rename, .path = path, .replaces = true}, [&] {
    ResolvedPath target;
    if (DosError error = impl_->resolver.Resolve(path, target); error != DosError::None) return error;
    const Replacement* replacement = impl_->replacements.ForTarget(target.host_path);
    if (replacement == nullptr) return DosError::FileNotFound;
    const int fd = open(replacement->temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return impl_->host_errors.Translate(errno, HostOperation::Open);
    // With the folders whose flush was put off, in one wait for the disk.
    int flushed = SyncHostFileWithFolders(fd, impl_->put_off_commits, impl_->put_off_error);
    impl_->put_off_commits.clear();
    close(fd);
    if (flushed == 0) flushed = impl_->put_off_error;
    if (flushed != 0) return impl_->host_errors.Translate(flushed, HostOperation::Write);
    if (rename(replacement->temporary.c_str(), target.host_path.c_str()) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Rename);
    }
    impl_->replacements.Remove(target.host_path);
    impl_->resolver.Invalidate(target.host_dir);
    return DosError::None;
  });
}

}  // namespace vorlane
