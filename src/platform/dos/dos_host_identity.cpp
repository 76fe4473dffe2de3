/*
 * Turns a host path into device and inode numbers through stat, so that different spellings of one
 * place compare equal. HostFileIdentityOf alone asks the host; the two comparisons work on the
 * snapshots it returned.
 */
#include "platform/dos/dos_host_identity.h"

#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/dos/dos_host_paths.h"

namespace vorlane {

HostFileIdentity HostFileIdentityOf(const std::string& host_path) {
  HostFileIdentity identity;
  if (host_path.empty()) return identity;
  struct stat st;
  // stat, not lstat: what a path reaches is what a link in its place points to.
  if (stat(host_path.c_str(), &st) == 0) {
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
  }
  // Asked whether or not the first stat succeeded, so a file not made yet still gets a folder and
  // name. It overwrites st, so the file's numbers must be copied out before.
  if (stat(HostParent(host_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    identity.folder_known = true;
    identity.folder_device = st.st_dev;
    identity.folder_inode = st.st_ino;
    identity.name = AsciiUpper(HostBaseName(host_path));
  }
  return identity;
}

bool SameHostFile(const HostFileIdentity& a, const HostFileIdentity& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return a.folder_known && b.folder_known && a.folder_device == b.folder_device && a.folder_inode == b.folder_inode &&
         a.name == b.name;
}

bool InHostFolder(const HostFileIdentity& file, const HostFileIdentity& folder) {
  return file.folder_known && folder.exists && file.folder_device == folder.device && file.folder_inode == folder.inode;
}

}  // namespace vorlane
