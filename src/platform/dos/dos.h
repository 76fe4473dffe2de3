#pragma once
// The DOS services of the emulated PC, over host directories: the program's
// command line and path, the environment, file handles, attributes, directory
// search, delete and rename, free space, date and time, and the one memory
// block the program asks for. Every path is a DOS path on a drive (see
// PathResolver); the program's own files are reached only as OwnFile.
//
// Every operation returns the DOS error number of its failure ("unchecked");
// callers that run under I/O checking pass it to CheckIo (platform/exit.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_faults.h"
#include "platform/dos/drives.h"
#include "platform/idle.h"

struct stat;  // the host's status of a file (sys/stat.h)

namespace vorlane {

inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolume = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;
inline constexpr uint8_t kAttrAnyFile = 0x3F;

// A file's date and time as a directory entry holds it (DOS precision: even
// seconds, years 1980 to 2107).
struct DosDateTime {
  uint16_t year = 1980;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

struct SearchState;

// The result of FindFirst / FindNext, and the state of that search.
struct SearchRec {
  std::string name;  // CP437, upper case; "." and ".." in a subdirectory
  // Whether the entry is a directory: known from the directory's listing.
  bool IsDirectory() const { return directory_; }
  // The entry's attributes, its size as DOS shows it (see Dos::FindFirst)
  // and its date. A search for files reads them from the host with each
  // entry; a search that takes directories too reads them when they are
  // first asked for, so that a caller that only wants the folders costs no
  // look at every file. An entry gone by then shows a size of 0 and the
  // earliest date.
  uint8_t attributes() const;
  uint32_t size() const;
  DosDateTime time() const;
  std::shared_ptr<SearchState> state;

 private:
  friend class Dos;
  void TakeDetails() const;
  void TakeDetails(const struct ::stat* st) const;  // nullptr: the entry cannot be looked at

  bool directory_ = false;
  mutable bool details_known_ = false;
  mutable uint8_t attributes_ = 0;
  mutable uint32_t size_ = 0;
  mutable DosDateTime time_;
};

// How much GetAttributes tells of a file.
enum class AttributeDetail {
  Full,      // the directory bit, or the archive bit and the read-only bit
  KindOnly,  // the directory bit or the archive bit: whether it exists and what it is
};

enum class FileAccess { Read, Write, ReadWrite };

// One of the program's own files (its debug log), by its name alone
// ("VORLANE.LOG"). It lies in the program's own folder, which may lie outside
// every drive and which no DOS path reaches: only this type opens it, and no
// text (a path from a label or a configuration file) turns into one by
// itself.
class OwnFile {
 public:
  explicit OwnFile(std::string name) : name_(std::move(name)) {}
  // The own file named like the last part of a path: "C:\BIN\VORLANE.LOG"
  // and "/opt/vorlane/VORLANE.LOG" both give VORLANE.LOG.
  static OwnFile NamedAfter(std::string_view path);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class Dos {
 public:
  // idle: what every call that may wait on the host makes first (the
  // machine's idle call; on their own, the break check).
  Dos(DriveMap drives, const Clock& clock, IdleCall& idle = BreakCheckOnly());
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Program, command line, environment.
  // program_host_path is the executable; DOS reports the program as
  // VORLANE.EXE in that directory (in drive form when the directory lies on a
  // mapped drive, else the host's path, for the record only: a path without
  // a drive letter is on the current drive). The executable's directory
  // becomes the folder of the program's own files.
  void SetCommandLine(std::string program_host_path, std::vector<std::string> args);
  std::string ProgramPath() const;
  // Puts the program's own files in another host folder (a writable place
  // for an installed program). From then on they are reached only as own
  // files, also when the executable's folder lies on a drive.
  void SetOwnFileFolder(const std::string& host_dir);
  bool OwnFileFolderChosen() const;
  int ParamCount() const;
  std::string ParamStr(int index) const;            // 1-based; empty beyond the count
  std::string GetEnv(std::string_view name) const;  // empty when unset

  // Handles. At most kMaxOpenFiles handles are open at once (TooManyOpenFiles).
  // Reading follows links; a file opened for writing, or created, is never
  // reached through a link in its place (AccessDenied, the link's target
  // untouched). No open or read ever waits on the host.
  static constexpr int kMaxOpenFiles = 15;
  DosError Open(std::string_view path, FileAccess access, int& handle);
  DosError Create(std::string_view path, int& handle);  // truncates an existing file
  DosError Open(const OwnFile& file, FileAccess access, int& handle);
  DosError Create(const OwnFile& file, int& handle);
  // Every handle keeps its own position, as DOS's file table does: a seek
  // only moves it, and a read or write takes place there.
  DosError Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read);
  DosError Write(int handle, std::span<const uint8_t> data);  // short write: DiskWrite
  DosError Seek(int handle, uint32_t position);
  DosError Position(int handle, uint32_t& position);
  DosError Size(int handle, uint32_t& size);
  DosError Commit(int handle);  // flush the file to the disk
  DosError Close(int handle);

  // Names and directories.
  // A file's read-only bit needs a look at the file itself; KindOnly is
  // answered from its directory's listing alone.
  DosError GetAttributes(std::string_view path, uint8_t& attributes, AttributeDetail detail = AttributeDetail::Full);
  // Directory search. Normal files are always returned; directories only when
  // the search attributes hold kAttrDirectory. "." and ".." come first in a
  // subdirectory, then the entries in ascending byte order of their DOS names.
  // A file that the program has open for writing shows the size it had when
  // it was opened (0 when it was created) until it is closed.
  DosError FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec);
  DosError FindNext(SearchRec& rec);
  DosError Delete(std::string_view path);
  DosError Rename(std::string_view from, std::string_view to);
  DosError CommitDirectory(std::string_view path);  // flush a directory's entries
  // Free bytes of a drive (0 = the current drive, 1 = A); -1 when the drive
  // does not exist. Within a pass each drive is asked once.
  int64_t FreeSpace(uint8_t drive);

  // A pass: one walk over many paths (the sort's look at every label, the
  // listing of every directory) that decides from the state the host's
  // directories were in when it first looked at them. From BeginPass to
  // EndPass each directory's listing is checked against the host at most
  // once and each drive's free space is asked once; a change another
  // program makes to a directory meanwhile may go unseen until the next
  // pass. What the program itself creates, deletes or renames is seen at
  // once. Outside a pass every call looks afresh. A pass begun within
  // another is part of it, and the outer one's end ends it.
  void BeginPass();
  void EndPass();

  // Date and time.
  LocalTime Now() const;

  // Memory: the program asks for one block; the emulated PC has a fixed amount
  // of free memory (InsufficientMemory when it does not suffice).
  void SetFreeMemory(size_t bytes);
  DosError AllocateParagraphs(uint32_t paragraphs, uint8_t*& block);

  PathResolver& resolver();
  // Fault injection for tests; does nothing unless a test arms it.
  DosFaults& faults();

 private:
  // What a call names: a DOS path, or (own_file set) one of the program's
  // own files, which no DOS path reaches.
  struct FileName {
    std::string_view text;  // the path, or the own file's name
    const OwnFile* own_file = nullptr;
  };
  // The preamble of a DOS call: a requested break ends the run here, and a
  // fault armed for the operation answers instead of the call (with what it
  // works on as the subject).
  DosError Enter(DosOperation operation, std::string_view subject);
  // The same for a call that names a file or a folder, which is then
  // resolved. A call that needs a free handle is refused for want of one
  // before the name is looked at.
  enum class NeedsHandle { No, Yes };
  DosError Enter(DosOperation operation, const FileName& name, ResolvedPath& resolved,
                 NeedsHandle needs_handle = NeedsHandle::No);
  DosError OpenNamed(const FileName& name, FileAccess access, int& handle);
  DosError CreateNamed(const FileName& name, int& handle);
  int64_t HostFreeSpace(uint8_t drive);
  void ReleaseMemory();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A pass of the DOS services (Dos::BeginPass) for as long as it lives,
// ended however the scope is left.
class DosPass {
 public:
  explicit DosPass(Dos& dos) : dos_(dos) { dos_.BeginPass(); }
  ~DosPass() { dos_.EndPass(); }
  DosPass(const DosPass&) = delete;
  DosPass& operator=(const DosPass&) = delete;

 private:
  Dos& dos_;
};

}  // namespace vorlane
