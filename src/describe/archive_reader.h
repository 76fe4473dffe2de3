#pragma once
// Lists the member names of an archive file without unpacking it: ZIP, ARJ,
// LZH, ARC, PAK and ZOO files, and ZIP, LZH or ARJ archives inside
// self-extracting EXE and COM programs. The kind comes from the name's last
// three letters and must be confirmed by the file's signature bytes; the
// walk from member to member is ArchiveWalk's.
//
// One archive is open at a time. The file is opened for reading only, so a
// read-only file or a CD-ROM is read like any other.

#include <cstdint>
#include <string>
#include <string_view>

#include "describe/archive_file.h"
#include "describe/archive_walk.h"
#include "platform/dos/dos.h"

namespace vorlane {

class ArchiveReader {
 public:
  explicit ArchiveReader(Dos& dos) : dos_(dos), file_(dos), walk_(file_) {}
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Opens the archive at path (a DOS path; one without "." is tried with the
  // archive extensions in turn) and goes to its first member whose name
  // matches pattern. error 0: the archive stays open; otherwise nothing is.
  void FindFirstMember(std::string_view path, std::string_view pattern, int16_t& error);
  // The next matching member. Does nothing when error is not 0 on entry;
  // sets EndOfArchive after the last member. The archive stays open.
  void FindNextMember(int16_t& error) { walk_.FindNextMember(error); }
  // The current member's name as stored; empty when there is none.
  std::string CurrentMemberName() const { return walk_.CurrentMemberName(); }
  void CloseArchive();

  ArchiveKind kind() const { return walk_.kind(); }
  bool IsOpen() const { return file_.IsOpen(); }
  // The walk of the open archive, for what reads its members.
  ArchiveWalk& walk() { return walk_; }

 private:
  std::string CompletePath(std::string path);

  Dos& dos_;
  ArchiveFile file_;
  ArchiveWalk walk_;
};

}  // namespace vorlane
