#pragma once
// Host directories as DOS shows them, read once and kept: a listing is read
// again only when the directory's own status (device, inode, modification
// time, size) says it changed, or when the program changed it itself.
// Within a pass (BeginPass to EndPass) a listing is checked against its
// directory at most once: the pass works on what the directories held when
// it first looked at them.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/drives.h"

namespace vorlane {

// One directory's visible entries in ascending byte order of their DOS
// names (with DosNaming::HostNames: of their keys, HostNameKey), kept small: every name in one buffer, a small fixed
// record per entry (a DOS name that spells its host name is stored once).
class DirectoryListing {
 public:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  size_t count() const { return entries_.size(); }
  // The name DOS shows: the DOS name, or with HostNames the host name.
  std::string_view DosNameAt(size_t index) const;
  std::string_view HostNameAt(size_t index) const;
  bool IsDirectoryAt(size_t index) const { return entries_[index].is_directory != 0; }
  // The entry of an upper-cased DOS name (with HostNames: of a key, the
  // entry whose host name is exact among those of that key first), or
  // kNotFound.
  size_t Find(std::string_view upper_name, std::string_view exact = {}) const;
  // The entry of a host name, or kNotFound (a scan: for the rare caller
  // that starts from a host path).
  size_t FindHostName(std::string_view host_name) const;
  // The same listing with its folders alone, names and status as they are:
  // what a walk through the folder and a search for its folders need.
  DirectoryListing FoldersOnly() const;
  // The memory the listing holds.
  size_t bytes() const { return sizeof *this + entries_.capacity() * sizeof(Entry) + names_.capacity(); }

  // What the listing was read from.
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  off_t size = 0;
  // The directory changed so shortly before it was read that a further change
  // could leave its modification time as it was: such a listing is read
  // again at its next check.
  bool racy = false;

 private:
  friend DosError ReadHostDirectory(const std::string& host_dir, DirectoryListing& out, HostErrorNote& host_errors,
                                    DosNaming naming);

  std::string_view KeyAt(size_t index) const;

  struct Entry {
    uint32_t dos_at;
    uint32_t host_at;
    uint16_t host_length;
    uint8_t dos_length;
    uint8_t is_directory;
  };
  std::vector<Entry> entries_;
  std::string names_;
  bool host_names_ = false;
};

// Reads a host directory: its visible entries (regular files and
// directories, links followed, no names starting with ".") with their DOS
// names. The entry types come from the directory itself; only links and
// entries of unknown type are looked at one by one. A host error is noted
// in host_errors.
DosError ReadHostDirectory(const std::string& host_dir, DirectoryListing& out, HostErrorNote& host_errors,
                           DosNaming naming = DosNaming::Dos83);

// True when a host name is never visible to DOS (hidden: it starts with ".").
bool IsHiddenHostName(std::string_view host_name);

// Whether the entry name of the open directory dir_fd is one DOS may see (a
// regular file or a directory, a link followed), given the type the
// directory gave for it (a DT_ value), and whether it is a directory. Only
// a link or an entry of unknown type (DT_UNKNOWN: file systems that do not
// say) is looked at.
bool VisibleHostEntry(int dir_fd, const char* name, unsigned char type, bool& is_directory);

// What a use of a listing needs of it: every entry, or the folders alone;
// or every entry for one name the host has no entry of (a label of a file
// that is gone): a listing no later pass may need whole, the first to be
// cut to its folders past the budget.
enum class ListingNeed { Whole, Folders, Name };

class DirectoryCache {
 public:
  // The host errors of its reads are noted in host_errors.
  explicit DirectoryCache(HostErrorNote& host_errors) : host_errors_(host_errors) {}
  // The listing of a host directory (read when not cached or out of date);
  // with ListingNeed::Folders, what it holds may be its folders alone.
  DosError Get(const std::string& host_dir, std::shared_ptr<const DirectoryListing>& out,
               ListingNeed need = ListingNeed::Whole);
  // Whether the directory's whole listing is cached (whether or not it is
  // still current).
  bool HoldsWhole(const std::string& host_dir) const;
  // Drops the directory's listing.
  void Invalidate(const std::string& host_dir);
  // How the listings name their entries from now on (every listing read
  // before is dropped).
  void SetNaming(DosNaming naming);
  DosNaming naming() const { return naming_; }
  // Drops the directory's listing and those of the directories below it.
  void InvalidateTree(const std::string& host_dir);

  // A pass: from BeginPass to EndPass (or the next BeginPass, which starts
  // another) each listing is checked against its directory's status at its
  // first use only. Outside a pass every use checks.
  void BeginPass();
  void EndPass();

  // Whether a pass is on, and a number that changes whenever a listing of
  // the watched folder or of a folder on its way may have changed (dropped,
  // read again), and at another naming or pass: within a pass, a walk down
  // to the watched folder through listings of the cache comes to the same
  // folders again while it stays the same.
  bool in_pass() const { return pass_ != 0; }
  uint64_t pass() const { return pass_; }  // 0: no pass
  uint64_t generation() const { return generation_; }
  void Watch(const std::string& host_dir) { watched_.assign(host_dir); }

  size_t listings_read() const { return listings_read_; }
  // How many times a cached listing was checked against its directory.
  size_t status_checks() const { return status_checks_; }
  // The memory the cached listings hold, at most about kBudgetBytes.
  size_t bytes() const { return bytes_; }

  // A walk goes folder by folder, and each pass of a run walks the folders
  // in the same order. Past the budget the most recently used listings are
  // cut to their folders (but for the folders on the way to the one just
  // used, which every path below them goes through), and only when every
  // other listing is cut do the cut ones go, most recently used first.
  // Listings read for a name alone and not used since are cut before any
  // other: the sort reads the folder of each label whose file is gone, and
  // most such folders are never listed. What
  // stays whole is the first folders of the order, which the next pass
  // meets first, and every folder's folders stay for the walks through it
  // and the search for unlabelled folders. The benchmark's 20,000 files fit
  // whole; past that the budget is what the cache costs.
  static constexpr size_t kBudgetBytes = size_t{640} * 1024;

 private:
  struct Slot {
    std::shared_ptr<const DirectoryListing> listing;
    uint64_t checked_in_pass = 0;  // 0: not within the current pass
    uint64_t last_use = 0;
    bool folders_only = false;  // the listing was cut to its folders
    bool name_only = false;     // read for ListingNeed::Name and not used since
  };
  // The listings beyond the memory budget are cut, then go, most recently
  // used first; the one just used and the folders on its way stay.
  void DropBeyondBudget(const std::string& just_used);
  static size_t SlotBytes(const std::string& host_dir, const Slot& slot);
  std::map<std::string, Slot>::iterator Drop(std::map<std::string, Slot>::iterator slot);

  HostErrorNote& host_errors_;
  std::map<std::string, Slot> listings_;
  DosNaming naming_ = DosNaming::Dos83;
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
  uint64_t pass_ = 0;  // 0: no pass
  uint64_t passes_begun_ = 0;
  uint64_t generation_ = 0;
  std::string watched_;
  void Changed(const std::string& host_dir);
  size_t listings_read_ = 0;
  size_t status_checks_ = 0;
};

}  // namespace vorlane
