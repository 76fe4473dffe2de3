#pragma once
// The archive kinds that libarchive reads and our own header walk does not:
// RAR, 7Z, TAR (plain or packed with gzip, bzip2 or xz) and LHA, and LZH
// files for their FILE_ID.DIZ text. The bytes come through ArchiveBytes,
// never from a path, and no walk goes far: an uploaded archive can hold a
// million members, loop its headers or announce a 4 GB member.

#include <cstdint>
#include <optional>
#include <string>

#include "describe/archive_bytes.h"

namespace vorlane {

// How far one archive is read: this many members, this many bytes of the
// file handed to libarchive, and this many bytes of the members walked
// past, by their own sizes, in every kind where reaching a member may mean
// unpacking what lies in front of it (a TAR packed by gzip, bzip2 or xz,
// every RAR and 7Z, solid or not; only a plain TAR and an LHA file are
// walked by seeking past the members). The bytes a member's size announces
// are the bytes the library unpacks for it, so a hostile archive of any kind
// costs no more than an ordinary one.
inline constexpr uint32_t kMostLibraryMembers = 1024;
inline constexpr uint32_t kMostLibraryBytesRead = uint32_t{1024} * 1024;
inline constexpr uint64_t kMostBytesUnpacked = uint64_t{1024} * 1024;

struct LibraryArchiveFindings {
  bool readable = false;               // libarchive took it for an archive
  std::optional<std::string> diz;      // the FILE_ID.DIZ or DESC.SDI text, when one was read
  std::optional<std::string> notable;  // the description of the first notable member
  uint64_t walked_past = 0;            // the sizes of the members walked past (the cap's count)
};

// want_diz: look for the description member and read it (else the walk
// ends at the first notable member). Loads libarchive at the first call;
// where it cannot be loaded nothing is read and the findings say so
// (readable false, nothing found), as for bytes that are no archive.
LibraryArchiveFindings ReadLibraryArchive(ArchiveBytes& bytes, bool want_diz);

}  // namespace vorlane
