#include "platform/dos/dos_directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "platform/dos/dos_names.h"

namespace vorlane {
namespace {

// Host file times advance in steps of the kernel's clock tick; a directory
// changed less than this before it was read may change again without a new
// modification time.
constexpr long long kTimestampStepNs = 50'000'000;
// What one getdents64 call fills: a folder of a few hundred entries in one.
constexpr size_t kDirentBufferSize = size_t{32} * 1024;
// A map node and its key besides a listing itself.
constexpr size_t kNodeBytes = 96;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

bool SameStatus(const DirectoryListing& listing, const struct stat& st) {
  return listing.device == st.st_dev && listing.inode == st.st_ino && listing.modified.tv_sec == st.st_mtim.tv_sec &&
         listing.modified.tv_nsec == st.st_mtim.tv_nsec && listing.size == st.st_size;
}

}  // namespace

// The entry's type from the directory saves a stat for plain entries;
// links and unknown types are followed.
bool VisibleHostEntry(int dir_fd, const char* name, unsigned char type, bool& is_directory) {
  switch (type) {
    case DT_REG:
      is_directory = false;
      return true;
    case DT_DIR:
      is_directory = true;
      return true;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat st;
      if (fstatat(dir_fd, name, &st, 0) != 0) return false;  // broken link
      if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
      is_directory = S_ISDIR(st.st_mode);
      return true;
    }
    default:
      return false;  // FIFOs, sockets, devices: opening one could hang the run
  }
}

namespace {

// A visible host entry while the directory is read: where its name lies in
// the reading's buffer.
struct HostEntry {
  uint32_t at;
  uint16_t length;
  bool is_directory;
};

// The entries of an open directory that DOS may see, their names one after
// the other in names. The host's error number, or 0.
int ReadVisibleEntries(int fd, std::string& names, std::vector<HostEntry>& entries) {
  alignas(dirent64) std::array<char, kDirentBufferSize> buffer;
  for (;;) {
    const ssize_t got = getdents64(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      bool is_directory = false;
      if (IsHiddenHostName(name) || !VisibleHostEntry(fd, entry->d_name, entry->d_type, is_directory)) continue;
      entries.push_back({static_cast<uint32_t>(names.size()), static_cast<uint16_t>(name.size()), is_directory});
      names += name;
    }
  }
}

}  // namespace

bool IsHiddenHostName(std::string_view host_name) { return !host_name.empty() && host_name.front() == '.'; }

std::string_view DirectoryListing::DosNameAt(size_t index) const {
  return host_names_ ? HostNameAt(index) : KeyAt(index);
}

std::string_view DirectoryListing::KeyAt(size_t index) const {
  const Entry& entry = entries_[index];
  return std::string_view(names_).substr(entry.dos_at, entry.dos_length);
}

std::string_view DirectoryListing::HostNameAt(size_t index) const {
  const Entry& entry = entries_[index];
  return std::string_view(names_).substr(entry.host_at, entry.host_length);
}

size_t DirectoryListing::Find(std::string_view upper_name, std::string_view exact) const {
  size_t low = 0, high = entries_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (KeyAt(middle) < upper_name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low >= entries_.size() || KeyAt(low) != upper_name) return kNotFound;
  if (host_names_ && !exact.empty()) {
    for (size_t i = low; i < entries_.size() && KeyAt(i) == upper_name; ++i) {
      if (HostNameAt(i) == exact) return i;
    }
  }
  return low;
}

DirectoryListing DirectoryListing::FoldersOnly() const {
  DirectoryListing folders;
  folders.device = device;
  folders.inode = inode;
  folders.modified = modified;
  folders.size = size;
  folders.racy = racy;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!IsDirectoryAt(i)) continue;
    Entry entry = entries_[i];
    const std::string_view host = HostNameAt(i), dos = DosNameAt(i);
    entry.host_at = static_cast<uint32_t>(folders.names_.size());
    folders.names_ += host;
    if (entries_[i].dos_at == entries_[i].host_at) {
      entry.dos_at = entry.host_at;
    } else {
      entry.dos_at = static_cast<uint32_t>(folders.names_.size());
      folders.names_ += dos;
    }
    folders.entries_.push_back(entry);
  }
  folders.entries_.shrink_to_fit();
  folders.names_.shrink_to_fit();
  return folders;
}

size_t DirectoryListing::FindHostName(std::string_view host_name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (HostNameAt(i) == host_name) return i;
  }
  return kNotFound;
}

DosError ReadHostDirectory(const std::string& host_dir, DirectoryListing& out, HostErrorNote& host_errors,
                           DosNaming naming) {
  timespec started{};
  clock_gettime(CLOCK_REALTIME, &started);

  const int fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return host_errors.Translate(errno, HostOperation::Query);
  struct stat st;
  std::string host_names;
  std::vector<HostEntry> host_entries;
  int error = fstat(fd, &st) == 0 ? ReadVisibleEntries(fd, host_names, host_entries) : errno;
  close(fd);
  if (error != 0) return host_errors.Translate(error, HostOperation::Query);
  if (host_names.size() > std::numeric_limits<uint32_t>::max()) return DosError::InsufficientMemory;

  // The names as views into the buffer, which stays as it is from here on.
  const auto name_of = [&host_names](const HostEntry& entry) {
    return std::string_view(host_names).substr(entry.at, entry.length);
  };
  // Where two names meet on one alias, the one first in byte order of the
  // host names keeps it, whatever order the file system lists them in.
  std::sort(host_entries.begin(), host_entries.end(),
            [&](const HostEntry& a, const HostEntry& b) { return name_of(a) < name_of(b); });
  // A name removed and made again while the directory was read can come twice.
  host_entries.erase(std::unique(host_entries.begin(), host_entries.end(),
                                 [&](const HostEntry& a, const HostEntry& b) { return name_of(a) == name_of(b); }),
                     host_entries.end());
  std::vector<std::string_view> names;
  names.reserve(host_entries.size());
  for (const HostEntry& entry : host_entries) names.push_back(name_of(entry));
  std::vector<std::string> dos_names;
  // Where every name is its own DOS name (plain upper-case 8.3 names, the
  // usual folder), the names need no assigning.
  const bool own_names =
      naming == DosNaming::Dos83 &&
      std::all_of(names.begin(), names.end(), [](std::string_view name) { return IsOwnDosName(name); });
  if (own_names) {
    // each name its own DOS name
  } else if (naming == DosNaming::HostNames) {
    // Each name its own key; one no DOS path can spell is left out.
    dos_names.reserve(names.size());
    for (std::string_view name : names) dos_names.push_back(IsShownHostName(name) ? HostNameKey(name) : std::string());
  } else {
    dos_names = AssignDosNames(names);
  }

  out = DirectoryListing{};
  out.host_names_ = naming == DosNaming::HostNames;
  const auto dos_name = [&](size_t i) { return own_names ? names[i] : std::string_view(dos_names[i]); };
  size_t kept = 0, name_bytes = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (dos_name(i).empty()) continue;
    ++kept;
    name_bytes += names[i].size() + (dos_name(i) == names[i] ? 0 : dos_name(i).size());
  }
  out.entries_.reserve(kept);
  out.names_.reserve(name_bytes);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string_view dos = dos_name(i);
    if (dos.empty()) continue;
    DirectoryListing::Entry entry{};
    entry.host_at = static_cast<uint32_t>(out.names_.size());
    entry.host_length = static_cast<uint16_t>(names[i].size());
    out.names_ += names[i];
    // Most host names are plain upper-case 8.3 names: their DOS name is
    // the same bytes.
    if (dos == names[i]) {
      entry.dos_at = entry.host_at;
    } else {
      entry.dos_at = static_cast<uint32_t>(out.names_.size());
      out.names_ += dos;
    }
    entry.dos_length = static_cast<uint8_t>(dos.size());
    entry.is_directory = host_entries[i].is_directory ? 1 : 0;
    out.entries_.push_back(entry);
  }
  // In byte order of the DOS names: where those are the host names (plain
  // upper-case names), they are in that order already.
  const char* const text = out.names_.data();
  const auto dos_less = [text](const DirectoryListing::Entry& a, const DirectoryListing::Entry& b) {
    return std::string_view(text + a.dos_at, a.dos_length) < std::string_view(text + b.dos_at, b.dos_length);
  };
  if (!std::is_sorted(out.entries_.begin(), out.entries_.end(), dos_less)) {
    std::sort(out.entries_.begin(), out.entries_.end(), dos_less);
  }

  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.modified = st.st_mtim;
  out.size = st.st_size;
  out.racy = Nanoseconds(st.st_mtim) >= Nanoseconds(started) - kTimestampStepNs;
  return DosError::None;
}

bool DirectoryCache::HoldsWhole(const std::string& host_dir) const {
  const auto it = listings_.find(host_dir);
  return it != listings_.end() && !it->second.folders_only;
}

DosError DirectoryCache::Get(const std::string& host_dir, std::shared_ptr<const DirectoryListing>& out,
                             ListingNeed need) {
  auto it = listings_.find(host_dir);
  if (it != listings_.end() && (need == ListingNeed::Folders || !it->second.folders_only)) {
    Slot& slot = it->second;
    bool current = pass_ != 0 && slot.checked_in_pass == pass_;
    if (!current && !slot.listing->racy) {
      ++status_checks_;
      struct stat st;
      current = stat(host_dir.c_str(), &st) == 0 && SameStatus(*slot.listing, st);
    }
    if (current) {
      slot.checked_in_pass = pass_;
      slot.last_use = ++uses_;
      if (need != ListingNeed::Name) slot.name_only = false;
      out = slot.listing;
      return DosError::None;
    }
  }
  auto listing = std::make_shared<DirectoryListing>();
  ++listings_read_;
  if (DosError error = ReadHostDirectory(host_dir, *listing, host_errors_, naming_); error != DosError::None) {
    if (it != listings_.end()) Drop(it);
    return error;
  }
  if (it == listings_.end()) {
    it = listings_.emplace(host_dir, Slot{}).first;
  } else {
    bytes_ -= SlotBytes(it->first, it->second);
    Changed(it->first);
  }
  it->second = Slot{listing, pass_, ++uses_};
  it->second.name_only = need == ListingNeed::Name;
  bytes_ += SlotBytes(it->first, it->second);
  DropBeyondBudget(host_dir);
  out = std::move(listing);
  return DosError::None;
}

size_t DirectoryCache::SlotBytes(const std::string& host_dir, const Slot& slot) {
  return kNodeBytes + host_dir.capacity() + slot.listing->bytes();
}

namespace {

// Whether folder is host_dir itself or a folder on the way to it.
bool OnTheWayTo(const std::string& folder, const std::string& host_dir) {
  if (!host_dir.starts_with(folder)) return false;
  return folder.size() == host_dir.size() || folder.back() == '/' || host_dir[folder.size()] == '/';
}

}  // namespace

void DirectoryCache::DropBeyondBudget(const std::string& just_used) {
  while (bytes_ > kBudgetBytes && listings_.size() > 1) {
    // The most recently used listing goes first, but for the one just used
    // and the folders on its way. The passes go through the folders in the
    // same order, one after the other: the listings kept from the start of
    // one pass are those the next pass meets first, where dropping the
    // oldest would drop each listing just before the next pass needs it.
    // A whole listing is cut to its folders first, one read for a name
    // alone before the others; cut ones go only when none is left whole.
    const auto rank = [](const Slot& slot) { return slot.folders_only ? 2 : slot.name_only ? 0 : 1; };
    auto newest = listings_.end();
    for (auto it = listings_.begin(); it != listings_.end(); ++it) {
      if (OnTheWayTo(it->first, just_used)) continue;
      if (newest == listings_.end() || rank(it->second) < rank(newest->second) ||
          (rank(it->second) == rank(newest->second) && it->second.last_use > newest->second.last_use)) {
        newest = it;
      }
    }
    if (newest == listings_.end()) return;
    Slot& slot = newest->second;
    if (!slot.folders_only) {
      const size_t whole = SlotBytes(newest->first, slot);
      auto folders = std::make_shared<const DirectoryListing>(slot.listing->FoldersOnly());
      const size_t cut = kNodeBytes + newest->first.capacity() + folders->bytes();
      if (cut < whole) {
        bytes_ -= whole;
        slot.listing = std::move(folders);
        slot.folders_only = true;
        slot.name_only = false;
        bytes_ += SlotBytes(newest->first, slot);
        continue;
      }
    }
    Drop(newest);
  }
}

void DirectoryCache::Changed(const std::string& host_dir) {
  if (watched_.empty() || OnTheWayTo(host_dir, watched_)) ++generation_;
}

std::map<std::string, DirectoryCache::Slot>::iterator DirectoryCache::Drop(std::map<std::string, Slot>::iterator slot) {
  bytes_ -= SlotBytes(slot->first, slot->second);
  Changed(slot->first);
  return listings_.erase(slot);
}

void DirectoryCache::Invalidate(const std::string& host_dir) {
  if (auto it = listings_.find(host_dir); it != listings_.end()) Drop(it);
}

void DirectoryCache::InvalidateTree(const std::string& host_dir) {
  Invalidate(host_dir);
  const std::string below = host_dir == "/" ? host_dir : host_dir + "/";
  auto it = listings_.lower_bound(below);
  while (it != listings_.end() && it->first.starts_with(below)) it = Drop(it);
}

void DirectoryCache::SetNaming(DosNaming naming) {
  naming_ = naming;
  ++generation_;
  listings_.clear();
  bytes_ = 0;
}

void DirectoryCache::BeginPass() {
  pass_ = ++passes_begun_;
  ++generation_;
}

void DirectoryCache::EndPass() {
  pass_ = 0;
  ++generation_;
}

}  // namespace vorlane
