#pragma once
// What the archive reader knows of each kind of archive: how to recognise a
// header, where the next one starts and which member name it holds. Only the
// few fields needed for that are read, each from a HeaderBuffer, so a header
// cut short by the end of the file can never be read beyond its bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "describe/header_buffer.h"

namespace vorlane {

enum class ArchiveKind : int16_t {
  Probe = -1,  // an EXE or COM file that may hold an archive
  None = 0,
  Arc = 1,  // ARC and PAK
  Lzh = 2,
  Zip = 3,
  Zoo = 4,
  Arj = 5,
};

// The kind that the last three characters of an upper-case path name.
ArchiveKind KindFromName(std::string_view path);

// The header in front of the members of a ZOO (the archive header at the
// file's start) or ARJ archive (the main header). False when it is not there.
bool IsArchiveHeader(ArchiveKind kind, const HeaderBuffer& header);
// Where the first member header lies, given the archive header at position.
std::optional<uint32_t> FirstMemberPosition(ArchiveKind kind, const HeaderBuffer& header, uint32_t position);

// Whether the bytes read are a member header of that kind, complete as far
// as its fields and name need (up to the 128 bytes a read takes). The end
// marker of an archive is no member header.
bool IsMemberHeader(ArchiveKind kind, const HeaderBuffer& header);
// Where the header after this member header (at position) starts; nothing
// when that lies beyond 32 bits, or for ZOO does not lie further on.
std::optional<uint32_t> NextHeaderPosition(ArchiveKind kind, const HeaderBuffer& header, uint32_t position);
// The member's name as stored (directory parts and letter case kept), cut
// where the bytes read end; empty for an entry that is no member.
std::string MemberName(ArchiveKind kind, const HeaderBuffer& header);

}  // namespace vorlane
