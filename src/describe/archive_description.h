#pragma once
// Describes an archive by the first notable member it holds: a FILE_ID.DIZ,
// FILES.BBS or DESCRIPT.ION, a .DOC file or a README, in one short sentence
// built from that member's name. Member contents are never read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "describe/archive_headers.h"

namespace vorlane {

struct Run;
class ArchiveFile;

// path: the archive's DOS path. The description of its first notable
// member; nothing for a file that is no readable archive, or one without a
// notable member (it gets DefaultDescription). opened: a file the caller
// holds open, which is walked as it is where it was opened by this very
// path (one the reader would open again), and left open.
std::optional<std::string> ArchiveDescription(Run& run, std::string_view path, ArchiveFile* opened = nullptr);

// The same for the bytes of a whole archive file held in memory, of the kind
// its name says.
std::optional<std::string> ArchiveBytesDescription(ArchiveKind kind, std::span<const uint8_t> bytes);

// The sentence for a member name (directory parts already taken off), as a
// description; nothing when the member is not a notable one. The name's
// control bytes are blanks in it.
std::optional<std::string> NotableMemberDescription(std::string_view name);

// The part of a member name after its last "\" and then after its last "/".
std::string_view WithoutDirectories(std::string_view name);

}  // namespace vorlane
