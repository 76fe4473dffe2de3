#pragma once
// The text of a ZIP's FILE_ID.DIZ or DESC.SDI, unpacked with zlib (stored
// and deflated members: what every ZIP packer writes for a small text).

#include <optional>
#include <string>

#include "describe/archive_bytes.h"

namespace vorlane {

// The member's bytes as stored, checked against its CRC. Nothing when the
// archive holds no such member or it cannot be read: encrypted, packed by
// another method, damaged, or more than kMostDizBytes either way.
std::optional<std::string> ZipDescriptionText(ArchiveBytes& bytes);

}  // namespace vorlane
