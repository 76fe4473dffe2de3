#pragma once
// Host directories as DOS shows them, read once and kept: a listing is read
// again only when the directory's own status (device, inode, modification
// time, size) says it changed, or when the program changed it itself.

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/drives.h"

namespace vorlane {

struct DirectoryListing {
  std::vector<DosName> entries;  // ascending byte order of DOS names

  const DosName* FindDosName(std::string_view upper_name) const;
  const DosName* FindHostName(std::string_view host_name) const;

  // What the listing was read from.
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  off_t size = 0;
  // The directory changed so shortly before it was read that a further change
  // could leave its modification time as it was: such a listing is read
  // again at its next use.
  bool racy = false;

  std::unordered_map<std::string, size_t> by_host_name;
};

// Reads a host directory: its visible entries (regular files and
// directories, links followed, no names starting with ".") with their DOS
// names.
DosError ReadHostDirectory(const std::string& host_dir, DirectoryListing& out);

// True when a host name is never visible to DOS (hidden: it starts with ".").
bool IsHiddenHostName(std::string_view host_name);

class DirectoryCache {
 public:
  // The listing of a host directory (read when not cached or out of date).
  DosError Get(const std::string& host_dir, std::shared_ptr<const DirectoryListing>& out);
  // Drops the directory's listing and those of the directories below it.
  void Invalidate(const std::string& host_dir);
  size_t listings_read() const { return listings_read_; }

 private:
  // A walk over a large tree visits each directory a few times; beyond this
  // many directories the oldest knowledge is simply dropped.
  static constexpr size_t kMaxDirectories = 4096;

  std::map<std::string, std::shared_ptr<const DirectoryListing>> listings_;
  size_t listings_read_ = 0;
};

}  // namespace vorlane
