// PathResolver: DOS paths to host paths, one part at a time.
//
// A drive path ("C:\FBB\INIT.SRV") lives entirely inside its drive: every
// part is looked up among the DOS names of the directory's visible entries,
// and ".." never climbs above the drive's root. A host path (no drive letter)
// names a host location; its parts are tried as the host's own names first,
// then as DOS names, so both "/srv/bbs/LongName.txt" and a path written in
// DOS's upper case work.

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/video/cp437.h"
#include "platform/dos/dos_directory_cache.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/drives.h"

namespace vorlane {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> SplitParts(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// DOS ignores trailing dots of a name ("README." is "README").
std::string LookupKey(std::string_view part) {
  while (part.size() > 1 && part.back() == '.') part.remove_suffix(1);
  return DosUpper(part);
}

struct Found {
  std::string host_name;
  bool is_directory = false;
};

// A regular file or directory at a host path (links followed).
bool StatVisible(const std::string& path, bool& is_directory) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  is_directory = S_ISDIR(st.st_mode);
  return true;
}

// The name a new file gets on the host. On a drive path DOS's own rules
// shape it; on a host path it is kept as written: host bytes when they are
// UTF-8, else CP437 text turned into the host's UTF-8.
std::optional<std::string> HostNameForCreate(std::string_view part, bool drive_path) {
  if (drive_path) {
    auto short_name = ShortNameForCreate(part);
    if (!short_name) return std::nullopt;
    return Cp437ToUtf8(*short_name);
  }
  if (part == "." || part == ".." || IsHiddenHostName(part)) return std::nullopt;
  if (IsValidUtf8(part)) return std::string(part);
  return Cp437ToUtf8(part);
}

}  // namespace

PathResolver::PathResolver(const DriveMap& drives)
    : drives_(drives), cache_(std::make_shared<DirectoryCache>()) {}

DosError PathResolver::List(const std::string& host_dir, std::vector<DosName>& out) {
  std::shared_ptr<const DirectoryListing> listing;
  if (DosError error = cache_->Get(host_dir, listing); error != DosError::None) return error;
  out = listing->entries;
  return DosError::None;
}

void PathResolver::Invalidate(const std::string& host_dir) { cache_->Invalidate(host_dir); }

size_t PathResolver::listings_read() const { return cache_->listings_read(); }

DosError PathResolver::Resolve(std::string_view dos_path, ResolvedPath& out) {
  out = ResolvedPath{};
  // DOS paths are NUL-terminated: nothing after a NUL is part of the path.
  std::string_view rest = dos_path.substr(0, dos_path.find('\0'));
  std::string dir;
  bool drive_path = false;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    const int drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A' + 1;
    const std::string* root = drives_.Root(drive);
    struct stat st;
    // A drive whose host directory is gone is as absent as an unmapped one.
    if (root == nullptr || stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return DosError::InvalidDrive;
    }
    out.drive = drive;
    dir = *root;
    drive_path = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    dir = "/";
  } else if (rest.empty()) {
    return DosError::PathNotFound;
  } else {
    auto cwd = CurrentHostDirectory();
    if (!cwd) return DosError::PathNotFound;
    dir = *cwd;
  }

  // The directories above the current one on a drive path; ".." pops them
  // and stops at the root.
  std::vector<std::string> above;
  const std::vector<std::string_view> parts = SplitParts(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (drive_path) {
        if (!above.empty()) {
          dir = std::move(above.back());
          above.pop_back();
        }
      } else {
        // On the host, ".." is the physical parent, as the host would take it.
        const auto parent = CanonicalHostPath(JoinHostPath(dir, ".."));
        dir = parent ? *parent : HostParent(dir);
      }
      continue;
    }

    std::optional<Found> found;
    if (!drive_path) {
      // The host's own name first. Directories on the way may be hidden ones
      // (a host path may well pass through "~/.local"); the target may not.
      // The part may hold the host's bytes, or CP437 text standing for them.
      std::vector<std::string> names{std::string(part)};
      if (std::string as_utf8 = Cp437ToUtf8(part); as_utf8 != part) names.push_back(as_utf8);
      for (const std::string& name : names) {
        bool is_directory = false;
        if ((!last || !IsHiddenHostName(name)) &&
            StatVisible(JoinHostPath(dir, name), is_directory)) {
          found = Found{name, is_directory};
          break;
        }
      }
    }
    if (!found) {
      std::shared_ptr<const DirectoryListing> listing;
      DosError error = cache_->Get(dir, listing);
      if (error != DosError::None && drive_path) {
        return error == DosError::FileNotFound ? DosError::PathNotFound : error;
      }
      if (error == DosError::None) {
        const DosName* entry = listing->FindDosName(LookupKey(part));
        if (entry == nullptr) entry = listing->FindHostName(part);
        if (entry == nullptr) entry = listing->FindHostName(Cp437ToUtf8(part));
        if (entry == nullptr && drive_path) {
          // DOS cuts a long name to 8.3 before it looks: "LONGFILENAME.TXT"
          // finds the LONGFILE.TXT it created.
          if (auto short_name = ShortNameForCreate(part)) entry = listing->FindDosName(*short_name);
        }
        if (entry != nullptr) found = Found{entry->host_name, entry->is_directory};
      }
    }

    if (!found) {
      if (!last) return DosError::PathNotFound;
      auto host_name = HostNameForCreate(part, drive_path);
      out.host_dir = dir;
      out.host_path = JoinHostPath(dir, host_name ? *host_name : Cp437ToUtf8(part));
      out.can_create = host_name.has_value();
      return DosError::None;
    }
    if (!last) {
      if (!found->is_directory) return DosError::PathNotFound;
      above.push_back(dir);
      dir = JoinHostPath(dir, found->host_name);
      continue;
    }
    out.host_dir = dir;
    out.host_path = JoinHostPath(dir, found->host_name);
    out.exists = true;
    out.is_directory = found->is_directory;
    return DosError::None;
  }

  // The path ends in a directory itself ("C:\", "C:\PUB\.", "..").
  out.exists = true;
  out.is_directory = true;
  out.is_root = drive_path ? above.empty() : dir == "/";
  out.host_path = dir;
  out.host_dir = out.is_root ? dir : (drive_path ? above.back() : HostParent(dir));
  return DosError::None;
}

}  // namespace vorlane
