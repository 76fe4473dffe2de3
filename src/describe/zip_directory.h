#pragma once
// Finds a ZIP's description member (FILE_ID.DIZ or DESC.SDI in its root)
// through the central directory at the end of the file, where every member
// is listed with its true sizes: a ZIP written to a pipe (sizes only after
// each member's data) and a DIZ that is not the first member are found
// too. Without a central directory (a ZIP cut short) the local headers are
// walked from the start, as far as their sizes lead.

#include <cstdint>
#include <optional>

#include "describe/archive_bytes.h"

namespace vorlane {

struct ZipMember {
  uint16_t flags = 0;   // bit 0: encrypted; bit 3: sizes after the data
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint32_t crc = 0;
  uint32_t compressed_size = 0;
  uint32_t size = 0;
  uint32_t local_header = 0;  // where its local header lies in the bytes
};

// The member that describes the archive: the first FILE_ID.DIZ, else the
// first DESC.SDI. The central directory's entries are read up to the walk's
// caps (kMostHeadersWalked entries, kMostBytesWalked bytes), as are the
// local headers of the fallback.
std::optional<ZipMember> FindZipDescriptionMember(ArchiveBytes& bytes);

// Where the member's data starts: after its local header, which must be
// there. Nothing when it is not.
std::optional<uint32_t> ZipMemberData(ArchiveBytes& bytes, const ZipMember& member);

}  // namespace vorlane
