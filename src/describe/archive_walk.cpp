#include "describe/archive_walk.h"

#include <array>
#include <optional>
#include <span>

#include "describe/wild_match.h"

namespace vorlane {

namespace {

int16_t ErrorCode(DosError error) { return static_cast<int16_t>(ErrorNumber(error)); }

// Where self-extracting programs of the common packers keep their archive.
struct EmbeddedProbe {
  uint32_t position;
  size_t length;  // bytes read there
  size_t signature_offset;
  std::array<uint8_t, 4> signature;
  size_t signature_length;
  ArchiveKind kind;
};
constexpr std::array<EmbeddedProbe, 4> kEmbeddedProbes = {{
    {1636, 8, 2, {'-', 'l', 'h', 0}, 3, ArchiveKind::Lzh},
    {15770, 4, 0, {'P', 'K', 3, 4}, 4, ArchiveKind::Zip},
    {12784, 4, 0, {'P', 'K', 3, 4}, 4, ArchiveKind::Zip},
    {14858, 2, 0, {0x60, 0xEA, 0, 0}, 2, ArchiveKind::Arj},
}};

}  // namespace

int16_t ArchiveWalk::Start(ArchiveKind kind, std::string pattern) {
  Forget();
  kind_ = kind;
  pattern_ = std::move(pattern);
  uint32_t start = 0;
  int16_t error = FindStart(start);
  if (error == 0) error = ReadMemberHeader(start);
  if (error == 0 && !IsWantedMember()) FindNextMember(error);
  return error;
}

// The first member header's position, for every kind from the headers in
// front of it; the signature decides whether it is an archive at all.
int16_t ArchiveWalk::FindStart(uint32_t& start) {
  start = 0;
  if (kind_ == ArchiveKind::Probe) {
    if (int16_t error = ProbeEmbedded(start); error != 0) return error;
  }
  if (kind_ != ArchiveKind::Zoo && kind_ != ArchiveKind::Arj) return 0;
  if (int16_t error = ReadAt(start, HeaderBuffer::kCapacity); error != 0) return error;
  if (!IsArchiveHeader(kind_, header_)) return EndOfArchive;
  const std::optional<uint32_t> first = FirstMemberPosition(kind_, header_, start);
  if (!first) return EndOfArchive;
  start = *first;
  return 0;
}

int16_t ArchiveWalk::ProbeEmbedded(uint32_t& start) {
  if (int16_t error = ReadAt(0, 2); error != 0) return error;
  if (!header_.Matches(0, std::array<uint8_t, 2>{'M', 'Z'})) return EndOfArchive;
  for (const EmbeddedProbe& probe : kEmbeddedProbes) {
    if (int16_t error = ReadAt(probe.position, probe.length); error != 0) return error;
    if (header_.Matches(probe.signature_offset, std::span(probe.signature).first(probe.signature_length))) {
      kind_ = probe.kind;
      start = probe.position;
      return 0;
    }
  }
  return EndOfArchive;
}

int16_t ArchiveWalk::ReadAt(uint32_t position, size_t length) {
  on_member_ = false;
  header_.count = 0;
  size_t bytes_read = 0;
  const DosError error = bytes_.ReadAt(position, std::span(header_.bytes).first(length), bytes_read);
  header_.count = bytes_read;
  return error == DosError::None ? int16_t{0} : ErrorCode(error);
}

// Reads the header at position and makes it the current one, the bytes left
// at its first one; EndOfArchive when it is no member header.
int16_t ArchiveWalk::ReadMemberHeader(uint32_t position) {
  if (int16_t error = ReadAt(position, HeaderBuffer::kCapacity); error != 0) return error;
  if (!IsMemberHeader(kind_, header_)) return EndOfArchive;
  if (DosError error = bytes_.GoTo(position); error != DosError::None) return ErrorCode(error);
  position_ = position;
  on_member_ = true;
  return 0;
}

bool ArchiveWalk::IsWantedMember() const {
  const std::string name = CurrentMemberName();
  return !name.empty() && WildMatch(pattern_, name);
}

void ArchiveWalk::FindNextMember(int16_t& error) {
  if (error != 0) return;
  if (!on_member_) {
    error = EndOfArchive;
    return;
  }
  // Every step goes further into the file (a position that would not is
  // refused), so the walk ends at the latest at the end of the file.
  do {
    const std::optional<uint32_t> next = NextHeaderPosition(kind_, header_, position_);
    error = next ? ReadMemberHeader(*next) : EndOfArchive;
  } while (error == 0 && !IsWantedMember());
}

std::string ArchiveWalk::CurrentMemberName() const {
  if (!on_member_) return {};
  return MemberName(kind_, header_);
}

void ArchiveWalk::Forget() {
  kind_ = ArchiveKind::None;
  header_.count = 0;
  on_member_ = false;
}

}  // namespace vorlane
