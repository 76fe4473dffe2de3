// PathResolver: DOS paths to host paths, one part at a time.
//
// Every path lives inside one drive: a mapped drive ("C:\FBB\INIT.SRV"), or,
// without a drive letter, the current drive. Every part is looked up among
// the DOS names of the directory's visible entries, and ".." never climbs
// above the drive's root. A path is data (a label, a configuration line), so
// it never names a host location by itself: every host path built here is a
// drive's folder followed by names the host listed in it, or, for a last
// part that is an upper-case 8.3 name of ASCII bytes (a name that can only
// be its own host entry's DOS name), the name the host has an entry of.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <vector>

#include "platform/cp437.h"
#include "platform/dos/dos_directory_cache.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/drives.h"

namespace vorlane {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Only the 26 ASCII letters are drive letters, whatever the host's locale.
int DriveOfLetter(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

void SplitParts(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
}

// DOS ignores trailing dots of a name ("README." is "README").
std::string LookupKey(std::string_view part) {
  while (part.size() > 1 && part.back() == '.') part.remove_suffix(1);
  return DosUpper(part);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

PathResolver::PathResolver(const DriveMap& drives) : PathResolver(drives, unheard_errors_) {}

PathResolver::PathResolver(const DriveMap& drives, HostErrorNote& host_errors)
    : drives_(drives),
      cache_(std::make_shared<DirectoryCache>(host_errors)),
      start_directory_(CurrentHostDirectory()) {}

void PathResolver::SetNaming(DosNaming naming) { cache_->SetNaming(naming); }

DosNaming PathResolver::naming() const { return cache_->naming(); }

DosError PathResolver::List(const std::string& host_dir, std::vector<DosName>& out, bool folders_only, size_t room) {
  std::shared_ptr<const DirectoryListing> listing;
  if (DosError error = cache_->Get(host_dir, listing, folders_only ? ListingNeed::Folders : ListingNeed::Whole);
      error != DosError::None) {
    return error;
  }
  out.clear();
  out.reserve(listing->count() + room);
  for (size_t i = 0; i < listing->count(); ++i) {
    if (folders_only && !listing->IsDirectoryAt(i)) continue;
    out.push_back({std::string(listing->DosNameAt(i)), std::string(listing->HostNameAt(i)), listing->IsDirectoryAt(i)});
  }
  return DosError::None;
}

void PathResolver::Invalidate(const std::string& host_dir) { cache_->Invalidate(host_dir); }

void PathResolver::InvalidateTree(const std::string& host_dir) { cache_->InvalidateTree(host_dir); }

void PathResolver::BeginPass() { cache_->BeginPass(); }

void PathResolver::EndPass() { cache_->EndPass(); }

size_t PathResolver::listings_read() const { return cache_->listings_read(); }

size_t PathResolver::status_checks() const { return cache_->status_checks(); }

size_t PathResolver::cached_bytes() const { return cache_->bytes(); }

// Found once, at the first path that needs it: the drives are all mapped by
// then, and DOS's current drive does not change during a run.
const PathResolver::FolderChain* PathResolver::CurrentDrive(int& drive) {
  if (!current_known_) {
    current_known_ = true;
    current_folders_.clear();
    std::optional<DriveMap::Location> location;
    if (start_directory_) location = drives_.Locate(*start_directory_);
    if (location && IsDirectory(location->root)) {
      current_drive_ = location->drive;
      current_folders_.push_back(location->root);
      for (const std::string& part : location->parts) {
        current_folders_.push_back(JoinHostPath(current_folders_.back(), part));
      }
    } else if (drives_.StartDrive() != 0) {
      // Started outside every drive (cron starts in $HOME): the start
      // folder is nobody's drive, so no label can publish it. A start drive
      // that is not mapped leaves no current drive at all.
      if (const std::string* root = drives_.Root(drives_.StartDrive())) {
        current_drive_ = drives_.StartDrive();
        current_folders_.push_back(*root);
      }
    } else if (start_directory_) {
      if (auto root = CanonicalHostPath(*start_directory_); root && *root != "/") {
        // Started in the host's root (a service's default), an unnamed drive
        // would be the whole host: there is no current drive then.
        current_drive_ = 0;
        current_folders_.push_back(*root);
      }
    }
  }
  drive = current_drive_;
  return current_folders_.empty() ? nullptr : &current_folders_;
}

std::optional<std::string> PathResolver::CurrentDriveRoot() {
  int drive = 0;
  const FolderChain* folders = CurrentDrive(drive);
  if (folders == nullptr) return std::nullopt;
  return folders->front();
}

DosError PathResolver::Resolve(std::string_view dos_path, ResolvedPath& out) {
  out = ResolvedPath{};
  // DOS paths are NUL-terminated: nothing after a NUL is part of the path.
  std::string_view rest = dos_path.substr(0, dos_path.find('\0'));
  if (rest.empty()) return DosError::PathNotFound;

  int current = 0;
  const FolderChain* current_folders = CurrentDrive(current);
  int drive = 0;
  const FolderChain* start = nullptr;
  const std::string* root = nullptr;
  if (rest.size() >= 2 && rest[1] == ':' && DriveOfLetter(rest[0]) != 0) {
    drive = DriveOfLetter(rest[0]);
    rest.remove_prefix(2);
    root = drives_.Root(drive);
    // A drive whose host directory is gone is as absent as an unmapped one;
    // the walk finds that out at its first look into the drive.
    if (root == nullptr) return DosError::InvalidDrive;
    // Only the current drive has a current directory below its root.
    if (current_folders != nullptr && current == drive) start = current_folders;
  } else {
    if (current_folders == nullptr) return DosError::InvalidDrive;
    drive = current;
    start = current_folders;
  }
  // The walk's folders live from one path to the next: a path costs no
  // allocation for them once they have grown to its depth.
  FolderStack& folders = walk_folders_;
  // A path in the folder of the last one (within a pass, nothing taken
  // since having changed) starts where that walk came to before its last
  // part.
  size_t last_part = rest.size();
  while (last_part > 0 && IsSeparator(rest[last_part - 1])) --last_part;
  const bool has_parts = last_part > 0;
  while (last_part > 0 && !IsSeparator(rest[last_part - 1])) --last_part;
  walk_key_.assign(1, static_cast<char>(drive));
  walk_key_.append(rest.substr(0, last_part));
  if (has_parts && last_folder_.valid && cache_->in_pass() && last_folder_.generation == cache_->generation() &&
      last_folder_.key == walk_key_) {
    folders.Resume(last_folder_.depth);
    return Walk(drive, folders, rest.substr(last_part), out, last_folder_.looked);
  }
  last_folder_.valid = false;
  folders.Clear();
  const bool from_root = !rest.empty() && IsSeparator(rest.front());
  if (start == nullptr) {
    folders.Push(*root);
  } else {
    for (size_t i = 0; i < (from_root ? 1 : start->size()); ++i) folders.Push((*start)[i]);
  }
  return Walk(drive, folders, rest, out, false);
}

int PathResolver::RootFolder::For(const std::string& root, uint64_t pass) {
  if (pass != pass_ || root != root_) {
    Close();
    fd_ = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    root_.assign(root);
    pass_ = pass;
  }
  return fd_;
}

void PathResolver::RootFolder::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

namespace {

// Where host_path goes on below root, or 0 where it is not below it.
size_t BelowRoot(const std::string& root, const std::string& host_path) {
  const size_t below = root.size() + (root.ends_with('/') ? 0 : 1);
  if (host_path.size() <= below || !host_path.starts_with(root) || host_path[below - 1] != '/') return 0;
  return below;
}

}  // namespace

bool PathResolver::StatBelowRoot(const std::string& root, const std::string& host_path, struct stat& st) {
  if (const size_t below = BelowRoot(root, host_path); below != 0 && cache_->in_pass()) {
    if (const int fd = root_folder_.For(root, cache_->pass()); fd >= 0) {
      return fstatat(fd, host_path.c_str() + below, &st, 0) == 0;
    }
  }
  return stat(host_path.c_str(), &st) == 0;
}

int PathResolver::OpenResolved(const std::string& host_path, int flags) {
  if (walk_folders_.size() > 0 && cache_->in_pass()) {
    const std::string& root = walk_folders_.Front();
    if (const size_t below = BelowRoot(root, host_path); below != 0) {
      if (const int fd = root_folder_.For(root, cache_->pass()); fd >= 0) {
        return openat(fd, host_path.c_str() + below, flags, 0666);
      }
    }
  }
  return open(host_path.c_str(), flags, 0666);
}

void PathResolver::FolderStack::Push(std::string_view folder) {
  if (depth_ == folders_.size()) folders_.emplace_back();
  folders_[depth_++].assign(folder);
}

void PathResolver::FolderStack::PushBelow(std::string_view name) {
  if (depth_ == folders_.size()) folders_.emplace_back();
  std::string& below = folders_[depth_];
  below.assign(folders_[depth_ - 1]);
  if (below.empty() || below.back() != '/') below += '/';
  below += name;
  ++depth_;
}

DosError PathResolver::Walk(int drive, FolderStack& folders, std::string_view rest, ResolvedPath& out, bool looked) {
  out.drive = drive;
  // Every listing taken from the cache has just been checked against its
  // folder's status, so the folders on the way need no look of their own;
  // only a drive's root that is gone must answer "invalid drive".
  const auto missing_folder = [&](DosError error) {
    if (drive != 0 && folders.size() == 1) return DosError::InvalidDrive;
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  };
  const uint64_t generation = cache_->generation();
  std::vector<std::string_view>& parts = walk_parts_;
  SplitParts(rest, parts);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (last && cache_->in_pass() && cache_->generation() == generation) {
      cache_->Watch(folders.back());
      last_folder_.key.assign(walk_key_);
      last_folder_.depth = folders.size();
      last_folder_.looked = looked;
      last_folder_.generation = generation;
      last_folder_.valid = true;
    }
    if (part == ".") continue;
    if (part == "..") {
      if (folders.size() > 1) folders.Pop();
      continue;
    }

    const std::string& dir = folders.back();
    // A file's or folder's own name at the end of a path, in a folder whose
    // listing is not at hand, is asked of the host directly: a label's check
    // costs one status, not its folder's listing. The listing is read only
    // where the host has no entry of those bytes (the name may still be
    // another entry's DOS name). The folders on the way, and a drive's root,
    // which every path of the drive goes through, are looked up in their
    // listings.
    const bool own_name = last && folders.size() > 1 && IsOwnDosName(part);
    if (own_name && !cache_->HoldsWhole(dir)) {
      std::string host = JoinHostPath(dir, part);
      struct stat st;
      if (StatBelowRoot(folders.Front(), host, st) && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        out.host_dir = dir;
        out.host_path = std::move(host);
        out.exists = true;
        out.is_directory = S_ISDIR(st.st_mode);
        return DosError::None;
      }
    }
    // A folder on the way needs only its folders of the listing; a name
    // that could have been asked of the host needs it for that name alone.
    std::shared_ptr<const DirectoryListing> listing;
    const ListingNeed need = !last ? ListingNeed::Folders : own_name ? ListingNeed::Name : ListingNeed::Whole;
    if (DosError error = cache_->Get(dir, listing, need); error != DosError::None) {
      return missing_folder(error);
    }
    looked = true;
    const bool host_names = cache_->naming() == DosNaming::HostNames;
    size_t entry = host_names ? listing->Find(HostNameKey(part), part) : listing->Find(LookupKey(part));
    if (entry == DirectoryListing::kNotFound) {
      // DOS cuts a long name to 8.3 before it looks: "LONGFILENAME.TXT"
      // finds the LONGFILE.TXT it created. Host names are never cut.
      const std::optional<std::string> short_name = ShortNameForCreate(part);
      if (short_name && !host_names) entry = listing->Find(*short_name);
      if (entry == DirectoryListing::kNotFound) {
        if (!last) return DosError::PathNotFound;
        out.host_dir = dir;
        // A name DOS would refuse to create names no host file at all.
        if (short_name) {
          out.can_create = true;
          out.host_path = JoinHostPath(dir, Cp437ToUtf8(*short_name));
        }
        return DosError::None;
      }
    }
    if (!last) {
      if (!listing->IsDirectoryAt(entry)) return DosError::PathNotFound;
      folders.PushBelow(listing->HostNameAt(entry));
      continue;
    }
    out.host_dir = dir;
    out.host_path = JoinHostPath(dir, listing->HostNameAt(entry));
    out.exists = true;
    out.is_directory = listing->IsDirectoryAt(entry);
    return DosError::None;
  }

  // The path ends in a directory itself ("C:\", "C:\PUB\.", ".."); one
  // that was never looked into is looked at now.
  if (!looked && !IsDirectory(folders.back())) return missing_folder(DosError::PathNotFound);
  out.exists = true;
  out.is_directory = true;
  out.is_root = folders.size() == 1;
  out.host_path = folders.back();
  out.host_dir = out.is_root ? folders.back() : folders.BelowBack();
  return DosError::None;
}

}  // namespace vorlane
