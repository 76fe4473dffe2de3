#pragma once
// Host file operations the DOS services share: a rename that never replaces,
// a folder's flush (alone, or beside a file's), and a complete copy that
// appears under its name only when it is whole. Each returns 0 or the
// host's errno.

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The end of the hidden name a copy is made under before it is named.
inline constexpr std::string_view kCopySuffix = ".vorlane-copy";

// rename() that never replaces an existing target, as DOS's rename never
// does.
int RenameNoReplace(const std::string& from, const std::string& to);

// Flushes a folder's entries to the disk; a file system that cannot flush a
// folder (EINVAL) counts as flushed.
int SyncHostFolder(const std::string& folder);
// Each of the folders flushed in turn; the first failure stays in
// first_error (left as it is when it holds one already).
void SyncHostFolders(const std::vector<std::string>& folders, int& first_error);

// Flushes the open file fd and, at the same time on a second thread, the
// folders' entries (SyncHostFolder; the first failure in folder_error): on
// a journalling file system both then wait for one commit of the journal,
// where one after the other the second would wait for the disk once more.
// Returns fd's flush's errno.
int SyncHostFileWithFolders(int fd, const std::vector<std::string>& folders, int& folder_error);

// A hard link is no second name on every file system (FAT, some network
// shares): a complete copy takes its place there.
bool LinksUnsupported(int error);

// Whether a copy waits for its bytes to reach the disk before it is named.
enum class CopyFlush { Flushed, WrittenBack };

// Copies the regular file from into to, which must not exist: the bytes go
// to a hidden file beside to (".NAME.vorlane-copy", one left by a killed
// copy is replaced) and only then take the name to. Flushed waits for them
// to reach the disk before the name is given; WrittenBack only hands them
// to the disk (the name is given at once, the disk writes them soon), for
// a copy whose bytes another name keeps on the disk meanwhile. A link in
// from's place is followed, as reading always does.
int CopyHostFileWhole(const std::string& from, const std::string& to, CopyFlush flush = CopyFlush::Flushed);

}  // namespace vorlane
