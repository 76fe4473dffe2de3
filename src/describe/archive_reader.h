#pragma once
// Lists the member names of an archive without unpacking it: ZIP, ARJ, LZH,
// ARC, PAK and ZOO files, and ZIP, LZH or ARJ archives inside self-extracting
// EXE and COM programs. It walks the header in front of each member, from one
// to the next by the sizes recorded in them, reading at most 128 bytes of
// each; member data is never read. The kind comes from the name's last three
// letters and must be confirmed by the file's signature bytes.
//
// One archive is open at a time. The file is opened for reading only, so a
// read-only file or a CD-ROM is read like any other.

#include <cstdint>
#include <string>
#include <string_view>

#include "describe/archive_headers.h"
#include "describe/header_buffer.h"
#include "platform/dos/dos_files.h"

namespace vorlane {

// The error of a walk that found no (further) member, or a file that is not
// an archive of the kind its name says. Other errors are DOS error numbers.
inline constexpr int16_t EndOfArchive = 9999;

class ArchiveReader {
 public:
  explicit ArchiveReader(Dos& dos) : dos_(dos), file_(dos) {}
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Opens the archive at path (a DOS path; one without "." is tried with the
  // archive extensions in turn) and goes to its first member whose name
  // matches pattern. error 0: the archive stays open; otherwise nothing is.
  void FindFirstMember(std::string_view path, std::string_view pattern, int16_t& error);
  // The next matching member. Does nothing when error is not 0 on entry;
  // sets EndOfArchive after the last member. The archive stays open.
  void FindNextMember(int16_t& error);
  // The current member's name as stored; empty when there is none.
  std::string CurrentMemberName() const;
  void CloseArchive();

  ArchiveKind kind() const { return kind_; }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  std::string CompletePath(std::string path);
  int16_t FindStart(uint32_t& start);
  int16_t ProbeEmbedded(uint32_t& start);
  int16_t ReadAt(uint32_t position, size_t length);
  int16_t ReadMemberHeader(uint32_t position);
  bool IsWantedMember() const;

  Dos& dos_;
  ByteFile file_;
  ArchiveKind kind_ = ArchiveKind::None;
  HeaderBuffer header_;
  std::string pattern_;     // MemberPattern: upper case
  uint32_t position_ = 0;   // of the current header
  bool on_member_ = false;  // header_ holds the current member's header
};

}  // namespace vorlane
