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

// path: the archive's DOS path. A file that is no readable archive, or one
// without a notable member, gets DefaultDescription. The result is at most
// 40 characters; one that was not cut ends with a NUL.
void ArchiveDescription(Run& run, std::string_view path, std::string& description);

// The same for the bytes of a whole archive file held in memory, of the kind
// its name says; default_description stands for DefaultDescription.
std::string ArchiveBytesDescription(ArchiveKind kind, std::span<const uint8_t> bytes,
                                    std::string_view default_description);

// The sentence for a member name (directory parts already taken off), with
// its NUL; nothing when the member is not a notable one.
std::optional<std::string> NotableMemberDescription(std::string_view name);

// The part of a member name after its last "\" and then after its last "/".
std::string_view WithoutDirectories(std::string_view name);

}  // namespace vorlane
