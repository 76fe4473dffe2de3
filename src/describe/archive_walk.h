#pragma once
// The walk through the member headers of an archive, over its bytes however
// they are got (ArchiveBytes): from the header in front of each member to
// the next one by the sizes recorded in them, reading at most 128 bytes of
// each; member data is never read. The kind of archive is given (the
// archive's name says it); the bytes must confirm it by their signature.

#include <cstdint>
#include <string>

#include "describe/archive_bytes.h"
#include "describe/archive_headers.h"
#include "describe/header_buffer.h"

namespace vorlane {

// The error of a walk that found no (further) member, or of bytes that are
// not an archive of the kind given. Other errors are DOS error numbers.
inline constexpr int16_t EndOfArchive = 9999;

// How far one walk goes: at most this many member headers (named or not)
// and this many bytes read in all (the archive's own header and a program's
// probes count too), whichever comes first; beyond, the walk ends as at the
// end of the archive. Every header costs a read, and an uploader can chain
// millions of them (a ZOO's entries a few bytes apart, a ZIP of empty
// members): the caps keep such an archive to a few milliseconds per run.
// The bytes cap holds whatever a read takes; at 128 bytes a header both
// come to about 4096 headers. Archives a BBS offers hold far fewer members,
// and their notable ones come first. How far the walk gets into the file
// is not capped: an archive of a few members of a gigabyte each is walked
// to its end.
inline constexpr uint32_t kMostHeadersWalked = 4096;
inline constexpr uint32_t kMostBytesWalked = kMostHeadersWalked * uint32_t{HeaderBuffer::kCapacity};  // 512 KiB

class ArchiveWalk {
 public:
  explicit ArchiveWalk(ArchiveBytes& bytes) : bytes_(bytes) {}
  ArchiveWalk(const ArchiveWalk&) = delete;
  ArchiveWalk& operator=(const ArchiveWalk&) = delete;

  // Goes to the first member whose name matches pattern, in an archive of
  // kind (Probe: a program that may hold a ZIP, LZH or ARJ archive, whose
  // kind becomes the walk's). 0 when it is there.
  int16_t Start(ArchiveKind kind, std::string pattern);
  // The next matching member. Does nothing when error is not 0 on entry;
  // sets EndOfArchive after the last member.
  void FindNextMember(int16_t& error);
  // The current member's name as stored; empty when there is none.
  std::string CurrentMemberName() const;
  // No kind and no current member any more.
  void Forget();

  ArchiveKind kind() const { return kind_; }

 private:
  int16_t FindStart(uint32_t& start);
  int16_t ProbeEmbedded(uint32_t& start);
  int16_t ReadAt(uint32_t position, size_t length);
  int16_t ReadMemberHeader(uint32_t position);
  bool IsWantedMember() const;

  ArchiveBytes& bytes_;
  ArchiveKind kind_ = ArchiveKind::None;
  HeaderBuffer header_;
  std::string pattern_;        // MemberPattern: upper case
  uint32_t position_ = 0;      // of the current header
  bool on_member_ = false;     // header_ holds the current member's header
  uint32_t headers_read_ = 0;  // member headers read since Start
  uint32_t bytes_read_ = 0;    // bytes asked for since Start
};

}  // namespace vorlane
