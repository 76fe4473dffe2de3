#include "platform/dos/dos_directory_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_names.h"

namespace vorlane {
namespace {

// Host file times advance in steps of the kernel's clock tick; a directory
// changed less than this before it was read may change again without a new
// modification time.
constexpr long long kTimestampStepNs = 50'000'000;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

bool SameStatus(const DirectoryListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino && listing.modified.tv_sec == st.st_mtim.tv_sec &&
         listing.modified.tv_nsec == st.st_mtim.tv_nsec && listing.size == st.st_size;
}

struct HostEntry {
  std::string name;
  bool is_directory;
};

// Whether a directory entry is one DOS may see, and whether it is a
// directory. The entry's type from readdir saves a stat for plain entries;
// links and unknown types are followed.
bool VisibleEntry(int dir_fd, const dirent& entry, bool& is_directory) {
  switch (entry.d_type) {
    case DT_REG:
      is_directory = false;
      return true;
    case DT_DIR:
      is_directory = true;
      return true;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat st;
      if (fstatat(dir_fd, entry.d_name, &st, 0) != 0) return false;  // broken link
      if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
      is_directory = S_ISDIR(st.st_mode);
      return true;
    }
    default:
      return false;  // FIFOs, sockets, devices: opening one could hang the run
  }
}

}  // namespace

bool IsHiddenHostName(std::string_view host_name) { return !host_name.empty() && host_name.front() == '.'; }

const DosName* DirectoryListing::FindDosName(std::string_view upper_name) const {
  auto it = std::lower_bound(
      entries.begin(), entries.end(), upper_name,
      [](const DosName& entry, std::string_view name) { return std::string_view(entry.dos_name) < name; });
  if (it == entries.end() || it->dos_name != upper_name) return nullptr;
  return &*it;
}

const DosName* DirectoryListing::FindHostName(std::string_view host_name) const {
  auto it = by_host_name.find(std::string(host_name));
  return it == by_host_name.end() ? nullptr : &entries[it->second];
}

DosError ReadHostDirectory(const std::string& host_dir, DirectoryListing& out) {
  timespec started{};
  clock_gettime(CLOCK_REALTIME, &started);

  DIR* dir = opendir(host_dir.c_str());
  if (dir == nullptr) return DosErrorFromHost(errno, HostOperation::Query);
  struct stat st;
  if (fstat(dirfd(dir), &st) != 0) {
    const int error = errno;
    closedir(dir);
    return DosErrorFromHost(error, HostOperation::Query);
  }

  std::vector<HostEntry> host_entries;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    bool is_directory = false;
    if (!IsHiddenHostName(entry->d_name) && VisibleEntry(dirfd(dir), *entry, is_directory)) {
      host_entries.push_back({entry->d_name, is_directory});
    }
    errno = 0;
  }
  const int read_error = errno;
  closedir(dir);
  if (read_error != 0) return DosErrorFromHost(read_error, HostOperation::Query);

  // Where two names meet on one alias, the one first in byte order of the
  // host names keeps it, whatever order the file system lists them in.
  std::sort(host_entries.begin(), host_entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
  // A name removed and made again while the directory was read can come twice.
  host_entries.erase(std::unique(host_entries.begin(), host_entries.end(),
                                 [](const HostEntry& a, const HostEntry& b) { return a.name == b.name; }),
                     host_entries.end());
  std::vector<std::string> host_names;
  host_names.reserve(host_entries.size());
  for (const HostEntry& entry : host_entries) host_names.push_back(entry.name);
  std::vector<std::string> dos_names = AssignDosNames(host_names);

  out = DirectoryListing{};
  out.entries.reserve(host_entries.size());
  for (size_t i = 0; i < host_entries.size(); ++i) {
    if (dos_names[i].empty()) continue;
    out.entries.push_back({std::move(dos_names[i]), std::move(host_entries[i].name), host_entries[i].is_directory});
  }
  std::sort(out.entries.begin(), out.entries.end(),
            [](const DosName& a, const DosName& b) { return a.dos_name < b.dos_name; });
  for (size_t i = 0; i < out.entries.size(); ++i) out.by_host_name[out.entries[i].host_name] = i;

  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.modified = st.st_mtim;
  out.size = st.st_size;
  out.racy = Nanoseconds(st.st_mtim) >= Nanoseconds(started) - kTimestampStepNs;
  return DosError::None;
}

DosError DirectoryCache::Get(const std::string& host_dir, std::shared_ptr<const DirectoryListing>& out) {
  auto it = listings_.find(host_dir);
  if (it != listings_.end() && !it->second->racy) {
    struct stat st;
    if (stat(host_dir.c_str(), &st) == 0 && SameStatus(*it->second, st)) {
      out = it->second;
      return DosError::None;
    }
  }
  auto listing = std::make_shared<DirectoryListing>();
  ++listings_read_;
  if (DosError error = ReadHostDirectory(host_dir, *listing); error != DosError::None) {
    if (it != listings_.end()) listings_.erase(it);
    return error;
  }
  if (listings_.size() >= kMaxDirectories && it == listings_.end()) listings_.clear();
  listings_[host_dir] = listing;
  out = std::move(listing);
  return DosError::None;
}

void DirectoryCache::Invalidate(const std::string& host_dir) {
  listings_.erase(host_dir);
  const std::string below = host_dir == "/" ? host_dir : host_dir + "/";
  auto it = listings_.lower_bound(below);
  while (it != listings_.end() && it->first.starts_with(below)) it = listings_.erase(it);
}

}  // namespace vorlane
