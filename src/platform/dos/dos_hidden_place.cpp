// The program's hidden place in a folder: a host folder ".vorlane" inside
// it. DOS never sees a host name that starts with ".", so no DOS path
// reaches it, no search lists it and no list shows it; the backups of the
// label file live there.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host_files.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_replacements.h"
#include "platform/dos/dos_state.h"

namespace vorlane {
namespace {

// Names the program gives its own files there: nothing that climbs out,
// nothing hidden, nothing a shell would have to quote.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

// The hidden place of a host folder. It is the program's own: a link or a
// file of that name (not made by it) is refused, so nothing it writes there
// lands elsewhere. exists tells whether it is there yet.
DosError HiddenPlaceOf(const std::string& folder, HostErrorNote& host_errors, std::string& place, bool& exists) {
  place = JoinHostPath(folder, kHiddenPlace);
  struct stat st;
  if (lstat(place.c_str(), &st) != 0) {
    exists = false;
    return errno == ENOENT ? DosError::None : host_errors.Translate(errno, HostOperation::Query);
  }
  exists = true;
  return S_ISDIR(st.st_mode) ? DosError::None : DosError::AccessDenied;
}

// Copies a killed run left half made, and its replacements never
// committed: hidden names of the program's own making.
void RemoveLeftoverCopies(const std::string& place) {
  DIR* dir = opendir(place.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    for (std::string_view suffix : {kCopySuffix, kReplacementSuffix}) {
      if (name.size() > suffix.size() + 1 && name.front() == '.' && name.ends_with(suffix)) {
        unlinkat(dirfd(dir), entry->d_name, 0);
      }
    }
  }
  closedir(dir);
}

}  // namespace

DosError Dos::SaveHiddenCopy(std::string_view path, std::string_view name) {
  const std::string subject = std::string(path) + " -> " + std::string(name);
  return Enter({.operation = DosOperation::Backup, .path = path, .subject = subject}, [&] {
    if (!IsPlainName(name)) return DosError::PathNotFound;
    ResolvedPath source;
    if (DosError error = impl_->resolver.Resolve(path, source); error != DosError::None) return error;
    if (!source.exists) return DosError::FileNotFound;
    if (source.is_directory) return DosError::AccessDenied;
    std::string place;
    bool exists = false;
    if (DosError error = HiddenPlaceOf(source.host_dir, impl_->host_errors, place, exists); error != DosError::None) {
      return error;
    }
    // A place made now holds no leftovers to look for.
    if (exists) {
      RemoveLeftoverCopies(place);
    } else if (mkdir(place.c_str(), 0777) != 0) {
      return impl_->host_errors.Translate(errno, HostOperation::Create);
    }
    // A second name where the file system has links: no byte is written and
    // the name is whole at once. A copy stands in for it elsewhere, handed to
    // the disk and not waited for: the file stays on the disk under its own
    // name meanwhile (see SaveHiddenCopy in dos.h).
    const std::string copy = JoinHostPath(place, name);
    int error = linkat(AT_FDCWD, source.host_path.c_str(), AT_FDCWD, copy.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    if (LinksUnsupported(error)) error = CopyHostFileWhole(source.host_path, copy, CopyFlush::WrittenBack);
    if (error != 0) return impl_->host_errors.Translate(error, HostOperation::Write);
    return DosError::None;
  });
}

void Dos::RemoveLeftovers(std::string_view folder) {
  ResolvedPath resolved;
  if (impl_->resolver.Resolve(folder, resolved) != DosError::None || !resolved.exists || !resolved.is_directory) {
    return;
  }
  RemoveLeftoverCopies(resolved.host_path);
  std::string place;
  bool exists = false;
  if (HiddenPlaceOf(resolved.host_path, impl_->host_errors, place, exists) == DosError::None && exists) {
    RemoveLeftoverCopies(place);
  }
}

DosError Dos::HiddenNames(std::string_view folder, std::vector<std::string>& names) {
  names.clear();
  return Enter({.operation = DosOperation::Search, .path = folder}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({folder}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    std::string place;
    bool exists = false;
    if (DosError error = HiddenPlaceOf(resolved.host_path, impl_->host_errors, place, exists);
        error != DosError::None) {
      return error;
    }
    if (!exists) return DosError::None;
    DIR* dir = opendir(place.c_str());
    if (dir == nullptr) return impl_->host_errors.Translate(errno, HostOperation::Query);
    while (const dirent* entry = readdir(dir)) {
      struct stat st;
      if (IsPlainName(entry->d_name) && fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(st.st_mode)) {
        names.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return DosError::None;
  });
}

DosError Dos::DeleteHidden(std::string_view folder, std::string_view name) {
  return Enter({.operation = DosOperation::Delete, .path = folder}, [&] {
    ResolvedPath resolved;
    if (DosError error = ResolveName({folder}, resolved); error != DosError::None) return error;
    if (!resolved.exists || !resolved.is_directory) return DosError::PathNotFound;
    if (!IsPlainName(name)) return DosError::FileNotFound;
    std::string place;
    bool exists = false;
    if (DosError error = HiddenPlaceOf(resolved.host_path, impl_->host_errors, place, exists);
        error != DosError::None) {
      return error;
    }
    if (!exists) return DosError::FileNotFound;
    const std::string copy = JoinHostPath(place, name);
    if (unlink(copy.c_str()) != 0) return impl_->host_errors.Translate(errno, HostOperation::Delete);
    return DosError::None;
  });
}

}  // namespace vorlane
