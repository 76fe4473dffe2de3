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
  std::string pattern_;     // MemberPattern: upper case
  uint32_t position_ = 0;   // of the current header
  bool on_member_ = false;  // header_ holds the current member's header
};

}  // namespace vorlane
