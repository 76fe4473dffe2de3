// libFuzzer target: any bytes as an archive of every kind the reader knows
// (read as a ZIP, LZH, ARC, ZOO and ARJ file, and as a program that may hold
// one), straight from memory. The walk must end, every step must go further
// into the bytes, no walk goes past its caps, names stay within the 128 bytes
// read, and the description built from the members keeps its limits and
// holds no control byte (no NUL either).

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "describe/archive_bytes.h"
#include "describe/archive_description.h"
#include "describe/archive_walk.h"
#include "describe/control_bytes.h"

namespace {

using vorlane::ArchiveKind;

constexpr std::array<ArchiveKind, 6> kKinds = {ArchiveKind::Zip, ArchiveKind::Lzh, ArchiveKind::Arc,
                                               ArchiveKind::Zoo, ArchiveKind::Arj, ArchiveKind::Probe};

void Walk(ArchiveKind kind, std::span<const uint8_t> bytes) {
  vorlane::ArchiveBytesInMemory archive(bytes);
  vorlane::ArchiveWalk walk(archive);
  int16_t error = walk.Start(kind, "*.*");
  // Each member header lies further on than the one before, and the one
  // after the last lies at most at the end of the bytes: a walk of more
  // steps than there are bytes would be going round in circles.
  size_t steps = 0;
  while (error == 0) {
    if (walk.CurrentMemberName().empty() || walk.CurrentMemberName().size() > 128) abort();
    if (++steps > bytes.size() + 1 || steps > vorlane::kMostHeadersWalked) abort();
    walk.FindNextMember(error);
  }
  // Bytes in memory never fail to be read: every walk ends at the end of
  // the archive.
  if (error != vorlane::EndOfArchive) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (ArchiveKind kind : kKinds) {
    Walk(kind, bytes);
    const std::optional<std::string> description = vorlane::ArchiveBytesDescription(kind, bytes);
    if (!description) continue;
    if (description->empty() || description->size() > 40) abort();
    for (char c : *description) {
      if (vorlane::IsControlByte(c)) abort();  // a NUL among them
    }
  }
  return 0;
}
