#pragma once
// DOS paths over host directories: drive letters and the current drive,
// case-insensitive 8.3 names in CP437, short aliases for host names that are
// no 8.3 names, hidden and invisible host entries, and the rule that a path
// never leaves its drive's root.

#include <cstddef>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_names.h"

namespace vorlane {

// Drive letter -> host directory. Filled from VORLANE_DRIVE_A .. VORLANE_DRIVE_Z
// and the --drive options, which win over the variables.
class DriveMap {
 public:
  // The drives, and as the start drive the drive that FBB names ("C:\FBB").
  // options: the --drive L=FOLDER options in their order; fbb: --fbb, which
  // wins over the variable FBB.
  static DriveMap FromEnvironment(const std::vector<std::pair<char, std::string>>& options = {},
                                  const std::optional<std::string>& fbb = std::nullopt);
  // source: where the mapping came from, for messages ("VORLANE_DRIVE_C",
  // "--drive C="); empty for a program's own mapping.
  void Map(char letter, std::string host_root, std::string source = {});  // letter A-Z or a-z
  // What a sysop should hear of the mappings as given: a relative folder,
  // taken from the start folder once (from cron's it would be another). One
  // line each, in UTF-8. A missing folder is told where it matters: the
  // labels a missing drive keeps, a file it cannot reach.
  // A mapping given again (an option over its variable) keeps only its own.
  std::vector<std::string> Notes() const;
  // Why a path on a mapped drive (1 = A) reaches no host folder: its folder
  // is missing or no folder; empty when it is there or the drive is not
  // mapped (the DOS error says that).
  std::string UnreachableReason(int drive) const;
  // The host root of a drive (1 = A), or nullptr when the drive is not mapped.
  const std::string* Root(int drive) const;
  // The drive a run started outside every drive is on (letter A-Z or a-z),
  // at its root: a job from cron or a service starts in $HOME or /, where
  // on DOS the batch file would have switched to the BBS's drive first.
  void SetStartDrive(char letter);
  int StartDrive() const { return start_drive_; }  // 0: none
  // The DOS form of an absolute host path when it lies on a mapped drive
  // ("C:\FBB\VORLANE.EXE"), nullopt otherwise.
  std::optional<std::string> DosPathForHost(std::string_view host_path) const;

  // Where an absolute host path lies: the drive whose folder holds it most
  // closely (drives may nest; compared after realpath), that folder as it was
  // mapped, and the path's parts below it. nullopt when no drive holds it.
  struct Location {
    int drive = 0;
    std::string root;
    std::vector<std::string> parts;
  };
  std::optional<Location> Locate(std::string_view host_path) const;

 private:
  std::map<int, std::string> roots_;
  std::map<int, std::string> sources_;             // "VORLANE_DRIVE_C=/srv/bbs/c", as given
  std::map<int, std::vector<std::string>> notes_;  // by drive
  int start_drive_ = 0;
};

// One visible entry of a host directory as DOS shows it.
struct DosName {
  std::string dos_name;   // CP437, upper case: the 8.3 name or its alias
  std::string host_name;  // the host's own name (UTF-8 bytes)
  bool is_directory = false;
};

// The outcome of resolving a DOS path.
struct ResolvedPath {
  // Full host path of the target: what exists, or the file a create would
  // make; empty for a missing name that DOS would refuse to create.
  std::string host_path;
  bool exists = false;
  bool is_directory = false;
  int drive = 0;         // 1 = A; 0 for the unnamed current drive
  bool is_root = false;  // the path names its drive's root
  // The host directory that holds the target (for a root: the root itself).
  std::string host_dir;
  // For a missing target: whether its name may be created (DOS refuses names
  // with characters it forbids).
  bool can_create = false;
};

class DirectoryCache;

class PathResolver {
 public:
  // The host's current directory at this moment sets the current drive.
  // The host errors of its lookups are noted in host_errors (the Dos's), or
  // for no one.
  explicit PathResolver(const DriveMap& drives);
  PathResolver(const DriveMap& drives, HostErrorNote& host_errors);

  // Resolves a DOS path ("\" or "/" separators). "X:" selects a mapped drive;
  // a path without a drive letter is on the current drive: the mapped drive
  // whose folder holds the host's current directory (a relative path starts
  // in that subfolder), else the start drive at its root (when the map has
  // one, whether or not it is mapped: the folder the run started in is then
  // no drive), else an unnamed drive whose root is the host's current
  // directory (none when that is the host's root "/": InvalidDrive). No path
  // leaves its drive's root, and every part is looked up
  // by its DOS name (or alias) only. Every directory on the way must exist
  // (else PathNotFound, or InvalidDrive for an unmapped drive); the last part
  // may be missing, in which case host_path names the file to create (its
  // upper-cased 8.3 name) and exists is false.
  DosError Resolve(std::string_view dos_path, ResolvedPath& out);

  // The host folder of the current drive's root; nullopt when there is none
  // (the host's current directory could not be read).
  std::optional<std::string> CurrentDriveRoot();

  // The visible entries of a host directory, in ascending byte order of their
  // DOS names. Regular files and directories only (links followed); names
  // starting with "." are left out.
  // folders_only: the folders alone are wanted (a listing kept only for its
  // folders serves). room: how many entries the caller adds to them, kept
  // free in out so that no addition moves them all.
  DosError List(const std::string& host_dir, std::vector<DosName>& out, bool folders_only = false, size_t room = 0);

  // Opens host_path, a path the last Resolve came to, as open(2) would
  // with flags: within a pass, relative to the drive's root folder held
  // open for the pass. -1 and errno as open's.
  int OpenResolved(const std::string& host_path, int flags);

  // How the drives' names are shown and found from now on (DosNaming).
  void SetNaming(DosNaming naming);
  DosNaming naming() const;

  // Forgets a directory's cached listing (after the program made, removed
  // or renamed an entry in it).
  void Invalidate(const std::string& host_dir);
  // Forgets the listings of a directory and of every directory below it
  // (after the program renamed that directory: its paths name other ones).
  void InvalidateTree(const std::string& host_dir);

  // A pass over many paths (see Dos::BeginPass): each directory is checked
  // against the host at most once until it ends.
  void BeginPass();
  void EndPass();

  // How many times a host directory was read rather than taken from the
  // cache (a walk over many files must not read every directory each time),
  // and how many times a cached listing was checked against its directory.
  size_t listings_read() const;
  size_t status_checks() const;
  size_t cached_bytes() const;  // the memory the cached listings hold

 private:
  // A drive's folders from its root down to its current directory.
  using FolderChain = std::vector<std::string>;
  // The folders of one walk from a drive's root down; their strings are
  // kept for the next walk.
  class FolderStack {
   public:
    void Clear() { depth_ = 0; }
    void Push(std::string_view folder);
    void PushBelow(std::string_view name);  // the last folder's entry name
    void Pop() { --depth_; }
    void Resume(size_t depth) { depth_ = depth; }  // back to the folders a walk left below depth
    size_t size() const { return depth_; }
    const std::string& Front() const { return folders_[0]; }
    const std::string& back() const { return folders_[depth_ - 1]; }
    const std::string& BelowBack() const { return folders_[depth_ - 2]; }

   private:
    std::vector<std::string> folders_;
    size_t depth_ = 0;
  };
  const FolderChain* CurrentDrive(int& drive);
  // The status of host_path, a path below the drive's root folder root:
  // within a pass, asked relative to the root's folder, held open for the
  // pass (a label's look then costs its path below the drive).
  bool StatBelowRoot(const std::string& root, const std::string& host_path, struct stat& st);
  DosError Walk(int drive, FolderStack& folders, std::string_view rest, ResolvedPath& out, bool looked);

  const DriveMap& drives_;
  HostErrorNote unheard_errors_;  // where a resolver of its own notes them
  std::shared_ptr<DirectoryCache> cache_;
  std::optional<std::string> start_directory_;  // the host's, when the resolver was made
  bool current_known_ = false;
  int current_drive_ = 0;
  FolderChain current_folders_;  // empty: no current drive
  FolderStack walk_folders_;
  std::vector<std::string_view> walk_parts_;
  // The folders of the last walk before its last part, kept in
  // walk_folders_: the next path of the same folder (a sorted label file's
  // next label, the next file of a listed folder) starts there while the
  // cache says nothing the walk took has changed within the pass.
  struct LastFolder {
    std::string key;  // the drive's number as a byte, the path's text before its last part
    size_t depth = 0;
    bool looked = false;
    uint64_t generation = 0;
    bool valid = false;
  };
  LastFolder last_folder_;
  std::string walk_key_;
  // The drive's root folder StatBelowRoot holds open, and for which pass.
  class RootFolder {
   public:
    RootFolder() = default;
    RootFolder(const RootFolder&) = delete;
    RootFolder& operator=(const RootFolder&) = delete;
    ~RootFolder() { Close(); }
    // The folder open for the pass, or -1.
    int For(const std::string& root, uint64_t pass);

   private:
    void Close();
    std::string root_;
    uint64_t pass_ = 0;
    int fd_ = -1;
  };
  RootFolder root_folder_;
};

// DOS 8.3 wildcard match of an upper-cased pattern ("*.*", "FOO?.TXT") against
// a DOS name, as the directory search does it (FCB style: 8 + 3 positions).
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace vorlane
