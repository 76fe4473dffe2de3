#pragma once
// Which host file a host path reaches, after every link on the way: the
// file itself by device and inode when it is there, and always its folder
// (by device and inode) with its name in it, for a file not made yet. Two
// paths that reach one file this way are one file, whatever links, aliases,
// ".." or letter case their DOS paths went through.

#include <cstdint>
#include <string>

namespace vorlane {

struct HostFileIdentity {
  bool folder_known = false;  // the folder that holds it is there
  bool exists = false;        // the file (or folder) itself is there
  uint64_t device = 0, inode = 0;
  uint64_t folder_device = 0, folder_inode = 0;
  std::string name;  // its last part, ASCII letters in upper case as DOS names compare
};

HostFileIdentity HostFileIdentityOf(const std::string& host_path);

// Whether both reach one host file: the same inode where both are there,
// else the same name in the same folder. Nothing known is the same as
// nothing.
bool SameHostFile(const HostFileIdentity& a, const HostFileIdentity& b);
// Whether file lies directly in the folder that folder reaches.
bool InHostFolder(const HostFileIdentity& file, const HostFileIdentity& folder);

}  // namespace vorlane
