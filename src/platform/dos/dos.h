#pragma once
// The DOS services of the emulated PC, over host directories: the program's
// command line and path, the environment, file handles, attributes, directory
// search, delete and rename, free space, date and time, and the one memory
// block the program asks for. Every path is a DOS path on a drive (see
// PathResolver); the program's own files are reached only as OwnFile.
//
// Every operation returns the DOS error number of its failure ("unchecked");
// callers that run under I/O checking pass it to CheckIo (platform/exit.h).
// The services remember the last operation that failed, with its file and
// the host's error, for the message that says what and where (LastFailure).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_failure.h"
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

// The host name of the program's hidden place in a folder (Dos::SaveHiddenCopy).
inline constexpr std::string_view kHiddenPlace = ".vorlane";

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

// When a search for files looks at each file on the host.
enum class SearchLook {
  // As FindNext hands it out: what is no longer a file by then is passed
  // over, and its details come with it.
  AtHandOut,
  // When the caller first asks (Present, size, time, attributes), or when the
  // program opens the file for reading first: that open's own look at what
  // it opened serves as the entry's, so a file read for its contents costs
  // one look, not two. The caller asks Present before it uses the entry.
  ByCaller,
  // A search for folders alone (with kAttrDirectory): its files are never
  // handed out, and a folder's listing kept only for its folders serves it.
  FoldersOnly,
};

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
  // Whether the entry was still what the listing said (a file, or a
  // directory) when it was looked at: false for one gone or replaced by
  // something DOS cannot see (a FIFO, a device, a broken link), or a file
  // replaced by a directory. A search that looks at hand-out passes those
  // over itself.
  bool Present() const;
  // Whether the program opened the entry for reading since it was handed out
  // (a search whose caller looks, SearchLook::ByCaller): it could be read.
  bool OpenedForReading() const;
  std::shared_ptr<SearchState> state;

 private:
  friend class Dos;
  void TakeDetails() const;
  void TakeDetails(const struct ::stat* st) const;  // nullptr: the entry cannot be looked at

  bool directory_ = false;
  mutable bool details_known_ = false;
  mutable bool present_ = true;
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

// What tells whether another program changed a file since it was read: the
// same file (not another one put under its name), its size, its last change
// and last write (nanoseconds, as the host keeps them).
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t changed_ns = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// How a file would be written, for Dos::CheckWritable.
enum class WritableAs { InPlace, Replaced };

// Taking the lock of a run on a folder: taken, or held by another run.
enum class FolderLock { Taken, HeldElsewhere };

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
  // The host folder of the program's own files, as resolved (empty: none).
  const std::string& OwnFileFolder() const;
  int ParamCount() const;
  std::string ParamStr(int index) const;            // 1-based; empty beyond the count
  std::string GetEnv(std::string_view name) const;  // empty when unset
  // A value that stands for the host's variable of that name (an option).
  void SetEnvironment(std::string name, std::string value);

  // Handles. At most kMaxOpenFiles handles are open at once (TooManyOpenFiles).
  // Reading follows links; a file opened for writing, or created, is never
  // reached through a link in its place (AccessDenied, the link's target
  // untouched). No open or read ever waits on the host.
  static constexpr int kMaxOpenFiles = 15;
  DosError Open(std::string_view path, FileAccess access, int& handle);
  // Whether the file at path, the entry a search handed out last in found,
  // opens for reading: the host's check of an open for reading (and the
  // errors of Open), made in the searched folder itself, and a look at the
  // entry that serves as its own. An open as any other where found holds
  // no such entry.
  DosError CheckReadable(std::string_view path, const SearchRec& found);
  DosError Create(std::string_view path, int& handle);  // truncates an existing file
  DosError Open(const OwnFile& file, FileAccess access, int& handle);
  DosError Create(const OwnFile& file, int& handle);
  // Every handle keeps its own position, as DOS's file table does: a seek
  // only moves it, and a read or write takes place there.
  DosError Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read);
  DosError Write(int handle, std::span<const uint8_t> data);  // short write: DiskWrite
  // Writes data at the file's end as it is at that moment, whatever the
  // handle's position: the host puts it behind whatever another program
  // (FBB) appended meanwhile, in one step that no other append comes
  // between. at is where it began; the position moves behind it. A write
  // that fails halfway is taken back as long as nothing follows it: its
  // bytes are cut off while they are still the file's end, and another
  // program's append behind them stays.
  DosError Append(int handle, std::span<const uint8_t> data, uint32_t& at);
  DosError Seek(int handle, uint32_t position);
  DosError Position(int handle, uint32_t& position);
  DosError Size(int handle, uint32_t& size);
  DosError Commit(int handle);  // flush the file to the disk
  DosError Close(int handle);
  // Cuts the file to size bytes: a write that failed halfway is taken back.
  // The handle's position moves to the new end, so that the next write
  // follows what is left. Works while the run ends (no break check), like
  // Close.
  DosError Truncate(int handle, uint32_t size);
  // What gives room back when a write or an append fails for want of it
  // (DiskWrite: a full disk, a quota, a file-size limit): the run's extra
  // lists, which make way for the main list and the labels. It is called
  // between DOS calls and may make some of its own; when it says it gave
  // room back, the write is tried once more from where it stopped, and the
  // second failure is the one that counts. None is the default (and ends it).
  using RoomGiver = std::function<bool()>;
  void SetRoomGiver(RoomGiver giver);
  // The stamp of an open file, and of the file a path names now; neither
  // waits, like Size, and neither is a failure a message names: the label
  // file's recovery looks at files that are not there (dos_stamps.cpp).
  DosError Stamp(int handle, FileStamp& stamp);
  DosError Stamp(std::string_view path, FileStamp& stamp);

  // Names and directories.
  // A file's read-only bit needs a look at the file itself; KindOnly is
  // answered from its directory's listing alone.
  DosError GetAttributes(std::string_view path, uint8_t& attributes) {
    return GetAttributes(path, attributes, AttributeDetail::Full);
  }
  DosError GetAttributes(std::string_view path, uint8_t& attributes, AttributeDetail detail);
  // Directory search. Normal files are always returned; directories only when
  // the search attributes hold kAttrDirectory. "." and ".." come first in a
  // subdirectory, then the entries in ascending byte order of their DOS names.
  // A file that the program has open for writing shows the size it had when
  // it was opened (0 when it was created) until it is closed. look says when
  // a search for files looks at each file (SearchLook).
  DosError FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec,
                     SearchLook look = SearchLook::AtHandOut);
  DosError FindNext(SearchRec& rec);
  DosError Delete(std::string_view path);
  DosError Rename(std::string_view from, std::string_view to);
  DosError CommitDirectory(std::string_view path);  // flush a directory's entries
  // The same flush, put off: the directory is looked up and the call's
  // fault asked now, the flush made by the next CommitReplacement between
  // the replacement's own flush and its rename (on a journalling file
  // system the replacement's flush has then taken the directory's entries
  // to the disk already), else when the Dos ends. A put-off flush that
  // fails fails that commit and every later one.
  DosError CommitDirectoryLater(std::string_view path);
  // Whether a file could be made, renamed or deleted in a folder, asked of
  // the host without changing anything (what a create there would meet:
  // AccessDenied for a folder the user may not write, WriteProtected on a
  // read-only file system).
  DosError CheckFolderWritable(std::string_view path);
  // Whether the file at path could be written, asked without changing
  // anything (for --check): InPlace, an existing file opened for writing;
  // Replaced, a file made beside it that takes its place (CreateReplacement),
  // which needs its folder too. What DOS's rules answer (a directory, a link
  // or a read-only file in its place: AccessDenied; a file not there for
  // InPlace: FileNotFound; a folder not there: PathNotFound), then the host
  // (for this user; a read-only mount).
  DosError CheckWritable(std::string_view path, WritableAs how);

  // Files replaced whole, so that a failed or killed run leaves the previous
  // file as it was (dos_replace.cpp).
  // second becomes another name of path's file (a hard link), or a complete
  // copy of it where the file system has no links or when asked for one
  // (KeepKind::Copy: a file of its own, flushed before it is named); like
  // Rename, it never replaces an existing file.
  enum class KeepKind { SecondName, Copy };
  DosError KeepAs(std::string_view path, std::string_view second, KeepKind kind = KeepKind::SecondName);
  // A rename that takes the place of an existing file in one step, so that
  // the name is never missing. A read-only file, a directory or a link in
  // to's place is refused (AccessDenied), as a delete would refuse it.
  DosError RenameOver(std::string_view from, std::string_view to);
  // A file written beside path under a hidden name that takes its place only
  // when CommitReplacement says it is complete. Until then every call that
  // names path (an open, a directory search) reaches the replacement: a
  // search shows it under path's DOS name, with the size it had when it
  // was created (0) while it is open. The rules of Create hold for path (a
  // read-only file, a directory or a link there is refused). A replacement
  // not committed is removed when the Dos ends, whatever ends the run; one
  // left by a killed run is removed by the next replacement of that file.
  DosError CreateReplacement(std::string_view path, int& handle);
  // Flushes the replacement to the disk, then the directories whose flush
  // was put off (CommitDirectoryLater), and renames it over path in one
  // step. Its directory is not flushed: a power cut before it reaches the
  // disk leaves the previous file, whole, under path.
  DosError CommitReplacement(std::string_view path);

  // The program's hidden place in a folder (".vorlane" in its host folder):
  // no DOS path reaches it and no search lists it (dos_hidden_place.cpp).
  // name is a plain host name (letters, digits, "-", "_" and "."; not
  // starting with ".").
  // Path's file kept as name in the hidden place of path's folder (made
  // when missing): a second name of it (a hard link), or where the file
  // system has none a complete copy, named only when it is whole, its bytes
  // handed to the disk but not waited for. Never replaces an existing one;
  // the place is not flushed. It is for a file nothing writes again and
  // that another name keeps on the disk (the label file the rotation has
  // just renamed away, by its name YAPPLBL.OLD).
  DosError SaveHiddenCopy(std::string_view path, std::string_view name);
  // The names in the hidden place of a folder, in byte order (none when it
  // does not exist yet).
  DosError HiddenNames(std::string_view folder, std::vector<std::string>& names);
  DosError DeleteHidden(std::string_view folder, std::string_view name);
  // Removes what a killed run left half made in a folder and its hidden
  // place: copies not yet named, replacements never committed. For a run
  // that holds the folder's lock; a failure leaves them (they are hidden).
  void RemoveLeftovers(std::string_view folder);

  // The lock of a run on a folder (a DOS path), held until the Dos ends or
  // the process does (the kernel releases it after a kill): another program
  // that asks for the same lock is told it is held elsewhere. Nothing is
  // created for it (dos_folder_lock.cpp).
  DosError LockFolder(std::string_view path, FolderLock& outcome);
  // Whether another program holds that lock now, asked by taking the lock
  // shared for a moment and letting it go: HeldElsewhere or Taken (free).
  // Holds nothing afterwards and creates nothing.
  DosError ProbeFolderLock(std::string_view path, FolderLock& outcome);
  // The host folder a drive (1 = A) is mapped to, as CP437 text for
  // messages, whether or not it exists; empty when the drive is not mapped
  // (dos_host_text.cpp).
  std::string DriveFolderText(uint8_t drive) const;
  // Why a DOS path reaches no host folder, in UTF-8 for messages: its drive
  // is not mapped, or the folder it is mapped to is missing or no folder
  // ("drive C: is VORLANE_DRIVE_C=/srv/bbs/c, which does not exist"); "not
  // on a mapped drive" when nothing more is known.
  std::string UnreachableReason(std::string_view dos_path) const;
  // What a sysop should hear of the drives as they were given (UTF-8 lines:
  // a relative folder).
  std::vector<std::string> DriveNotes() const;
  // The DOS form of a host path on a mapped drive ("/srv/bbs/c/FBB" ->
  // "C:\FBB"), for a message that shows it.
  std::optional<std::string> DosPathOfHostPath(std::string_view host_path) const;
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

  // From now on the drives show the host's names as they are and find them
  // ignoring the case of ASCII letters, as the Linux FBB does
  // (DosNaming::HostNames); new files are still made under DOS's names.
  void ShowHostNames();
  // The drive path of what dos_path names, each part spelt as the drive
  // shows it (with ShowHostNames: as on the disk): "C:\yapp\util" for
  // C:\YAPP\UTIL. FileNotFound when nothing is there.
  DosError SpelledAsShown(std::string_view dos_path, std::string& spelled);

  // Date and time.
  LocalTime Now() const;

  // Memory: the program asks for one block; the emulated PC has a fixed amount
  // of free memory (InsufficientMemory when it does not suffice).
  void SetFreeMemory(size_t bytes);
  DosError AllocateParagraphs(uint32_t paragraphs, uint8_t*& block);

  PathResolver& resolver();
  // Fault injection for tests; does nothing unless a test arms it.
  DosFaults& faults();

  // The last operation that failed, for a message that says what and
  // where; nullptr when nothing failed. A question (CheckFolderWritable,
  // ProbeFolderLock, Stamp) is no failure.
  const DosFailure* LastFailure() const;
  // The file layer read less than it needed (a record past the end): a
  // failure of the read, as DOS's own.
  void NoteShortRead(int handle);
  // Where a DOS path lies on the host, or where it would lie (the part
  // below the deepest folder that exists, as given); empty when its drive
  // is not mapped. For messages only: nothing is opened by it.
  std::string HostPathOf(std::string_view dos_path);
  // Where one of the program's own files lies on the host.
  std::string HostPathOf(const OwnFile& file) const;

 private:
  // What a call names: a DOS path, or (own_file set) one of the program's
  // own files, which no DOS path reaches.
  struct FileName {
    std::string_view text;  // the path, or the own file's name
    const OwnFile* own_file = nullptr;
  };
  // How a call begins, once the host error of the call before is
  // forgotten: the machine's idle call (a requested break ends the run
  // there), then a fault armed for the operation, which answers instead of
  // the call (with what it works on as the subject).
  enum class Entry {
    IdleAndFault,  // a call that may wait on the host
    FaultOnly,     // one that never waits on it: no break check
    IdleOnly,      // a search going on (its fault is its start's)
    Plain,         // neither: a look at an open file, the cut of a failed write, a close
                   // (which asks its fault once the handle is gone)
  };
  // A call as it enters: its kind, and what a fault trace and the record of
  // its failure name.
  struct Call {
    DosOperation operation;  // the fault's kind, and the failure's
    // The file a failure names: a DOS path, an own file's name, or the path
    // a handle was opened by (empty for a handle that is not open).
    std::string_view path;
    Entry entry = Entry::IdleAndFault;
    std::string_view subject = {};  // what a fault trace names, where it is not path ("A -> B")
    std::string_view target = {};   // a rename's new name
    bool own_file = false;
    bool replaces = false;     // a rename over its target: that being taken is no reason
    bool is_question = false;  // its failure is an answer, not one a message names
  };
  // Every operation enters and leaves here: the call begins as its entry
  // says, body does the work, and a failure is kept as the last one, with
  // the host error noted on the way (dos_state.h).
  template <typename Body>
  DosError Enter(const Call& call, Body&& body);
  DosError Begin(const Call& call);
  void Remember(const Call& call, DosError error);
  // A call on a handle, named by the path it was opened by; with a body,
  // entered as such: body works on the open file, a handle not open is
  // InvalidHandle.
  Call HandleCall(DosOperation operation, int handle, Entry entry);
  template <typename Body>
  DosError EnterOnHandle(DosOperation operation, int handle, Entry entry, Body&& body);
  // Resolves the name a call works on. A call that needs a free handle is
  // refused for want of one before the name is looked at.
  enum class NeedsHandle { No, Yes };
  DosError ResolveName(const FileName& name, ResolvedPath& resolved, NeedsHandle needs_handle = NeedsHandle::No);
  DosError OpenNamed(const FileName& name, FileAccess access, int& handle);
  DosError StartSearch(std::string_view pattern, uint8_t attributes, SearchRec& rec, SearchLook look);
  DosError NextMatch(SearchRec& rec);
  DosError CreateNamed(const FileName& name, int& handle);
  // Makes the directory flushes that were put off: the errno of the first
  // that failed, then and at every later call.
  int CommitPutOffDirectories();
  // One attempt of Write from data[written] on; written grows by what it wrote.
  DosError WriteOnce(int handle, std::span<const uint8_t> data, size_t& written);
  DosError AppendOnce(int handle, std::span<const uint8_t> data, uint32_t& at);
  // Whether the room giver gave room back (never from within itself).
  bool RoomGiven();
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
