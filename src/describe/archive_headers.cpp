#include "describe/archive_headers.h"

#include <algorithm>
#include <array>

namespace vorlane {

namespace {

constexpr uint64_t kLargestPosition = 0xFFFFFFFFu;
constexpr size_t kRead = HeaderBuffer::kCapacity;

std::optional<uint32_t> Position(uint64_t position) {
  if (position > kLargestPosition) return std::nullopt;
  return static_cast<uint32_t>(position);
}

// The bytes a header needs, never more than one read gives: a longer name
// is cut where the read ends.
bool HoldsUpTo(const HeaderBuffer& header, size_t needed) { return header.Holds(0, std::min(needed, kRead)); }

// ---- ARC and PAK ----
// 1A, method (0 = end of archive, 1 = the old short header), name[13],
// compressed size at 15. The header is 25 bytes long for method 1, 29 otherwise.
constexpr uint8_t kArcMarker = 0x1A;
constexpr size_t kArcName = 2;
constexpr size_t kArcNameField = 13;
constexpr size_t kArcCompressedSize = 15;

size_t ArcHeaderLength(const HeaderBuffer& header) { return header.Byte(1) == 1 ? 25 : 29; }

bool IsArcHeader(const HeaderBuffer& header) {
  return header.Holds(0, 2) && header.Byte(0) == kArcMarker && header.Byte(1) != 0 &&
         header.Holds(0, ArcHeaderLength(header));
}

std::string ArcName(const HeaderBuffer& header) {
  bool nul_found = false;
  const std::string name = header.TextToNul(kArcName, kArcNameField, nul_found);
  return nul_found ? name : name.substr(0, kArcNameField - 1);
}

// ---- LZH ----
// Levels 0 and 1: header size (from offset 2) in byte 0, "-lh?-" at 2,
// compressed size at 7, level at 20, name length at 21, name at 22.
// Level 2: a 16-bit size of the whole header at 0, the same method, sizes and
// level byte, then extended headers from 24 on (16-bit size of the first at
// 24), the name in the one of type 1. A 0 in byte 0 of a header of level 0 or
// 1 ends the archive.
constexpr size_t kLzhMethod = 2;
constexpr size_t kLzhCompressedSize = 7;
constexpr size_t kLzhLevel = 20;
constexpr size_t kLzhNameLength = 21;
constexpr size_t kLzhName = 22;
constexpr size_t kLzhFirstExtensionSize = 24;
constexpr size_t kLzhExtensions = 26;  // level 2: the fixed part ends here
constexpr uint8_t kLzhFileNameExtension = 1;
constexpr size_t kLzhExtensionFrame = 3;  // type byte and the next header's size

bool IsLzhLevel2(const HeaderBuffer& header) { return header.Holds(0, kLzhLevel + 1) && header.Byte(kLzhLevel) == 2; }

bool IsLzhHeader(const HeaderBuffer& header) {
  if (!header.Holds(0, kLzhMethod + 1) || header.Byte(kLzhMethod) != '-') return false;
  if (IsLzhLevel2(header)) {
    const size_t size = header.Word(0);
    return size >= kLzhExtensions && HoldsUpTo(header, size);
  }
  return header.Byte(0) != 0 && header.Holds(0, kLzhName) && HoldsUpTo(header, kLzhName + header.Byte(kLzhNameLength));
}

uint64_t LzhHeaderLength(const HeaderBuffer& header) {
  return IsLzhLevel2(header) ? header.Word(0) : header.Byte(0) + 2u;
}

std::string LzhLevel2Name(const HeaderBuffer& header) {
  // Each extended header: its type, its data, and the 16-bit size of the
  // next one (a size counts all three; 0 ends the chain). They are followed
  // only as far as the header and the bytes read reach.
  const size_t end = std::min<size_t>(header.Word(0), header.count);
  size_t at = kLzhExtensions;
  size_t size = header.Word(kLzhFirstExtensionSize);
  while (size >= kLzhExtensionFrame && at < end) {
    if (header.Byte(at) == kLzhFileNameExtension) {
      return header.Text(at + 1, std::min(size - kLzhExtensionFrame, end - (at + 1)));
    }
    if (size > end - at) break;
    const size_t next = header.Word(at + size - 2);
    at += size;
    size = next;
  }
  return {};
}

// ---- ZIP ----
// "PK" 3 4, compressed size at 18, name length at 26, extra length at 28,
// name at 30.
constexpr std::array<uint8_t, 4> kZipSignature = {'P', 'K', 3, 4};
constexpr size_t kZipFixed = 30;
constexpr size_t kZipCompressedSize = 18;
constexpr size_t kZipNameLength = 26;
constexpr size_t kZipExtraLength = 28;

bool IsZipHeader(const HeaderBuffer& header) {
  return header.Matches(0, kZipSignature) && header.Holds(0, kZipFixed) &&
         HoldsUpTo(header, kZipFixed + header.Word(kZipNameLength));
}

// ---- ZOO ----
// Archive header: tag at 20, first directory entry at 24. Directory entry:
// tag at 0, next entry at 6, deleted flag at 30, name[13] at 38.
constexpr std::array<uint8_t, 4> kZooTag = {0xDC, 0xA7, 0xC4, 0xFD};
constexpr size_t kZooArchiveTag = 20;
constexpr size_t kZooFirstEntry = 24;
constexpr size_t kZooNextEntry = 6;
constexpr size_t kZooDeleted = 30;
constexpr size_t kZooName = 38;
constexpr size_t kZooNameField = 13;

// ---- ARJ ----
// 60 EA, basic header size at 2 (0 = end of archive), first-header size at 4,
// file type at 10 (0 binary, 1 text, above: no file), compressed size at 16,
// the name after the first header (4 + its size: 34 in the classic layout,
// 50 in that of arj 3), NUL-terminated within 80 characters. The header
// occupies basic header size + 10 bytes.
constexpr std::array<uint8_t, 2> kArjId = {0x60, 0xEA};
constexpr size_t kArjBasicSize = 2;
constexpr size_t kArjFirstHeaderSize = 4;
constexpr size_t kArjFileType = 10;
constexpr size_t kArjCompressedSize = 16;
constexpr size_t kArjFixed = 20;
constexpr size_t kArjNameField = 80;
constexpr uint64_t kArjFrame = 10;

size_t ArjNameOffset(const HeaderBuffer& header) { return 4 + header.Byte(kArjFirstHeaderSize); }
bool ArjHoldsFile(const HeaderBuffer& header) { return header.Byte(kArjFileType) <= 1; }

bool IsArjHeader(const HeaderBuffer& header) {
  if (!header.Matches(0, kArjId) || !header.Holds(0, kArjFixed) || header.Word(kArjBasicSize) == 0) {
    return false;
  }
  if (!ArjHoldsFile(header)) return true;
  // The name must be there up to its NUL, unless the read itself ends first.
  const size_t offset = ArjNameOffset(header);
  bool nul_found = false;
  header.TextToNul(offset, kArjNameField, nul_found);
  return nul_found || HoldsUpTo(header, offset + kArjNameField);
}

std::string ArjName(const HeaderBuffer& header) {
  if (!ArjHoldsFile(header)) return {};
  bool nul_found = false;
  std::string name = header.TextToNul(ArjNameOffset(header), kArjNameField, nul_found);
  if (!nul_found && name.size() == kArjNameField) return {};  // no NUL within 80
  return name;
}

}  // namespace

ArchiveKind KindFromName(std::string_view path) {
  const std::string_view ending = path.size() >= 3 ? path.substr(path.size() - 3) : std::string_view();
  if (ending == "ARC" || ending == "PAK") return ArchiveKind::Arc;
  if (ending == "LZH") return ArchiveKind::Lzh;
  if (ending == "ZIP") return ArchiveKind::Zip;
  if (ending == "ZOO") return ArchiveKind::Zoo;
  if (ending == "ARJ") return ArchiveKind::Arj;
  if (ending == "COM" || ending == "EXE") return ArchiveKind::Probe;
  return ArchiveKind::None;
}

bool IsArchiveHeader(ArchiveKind kind, const HeaderBuffer& header) {
  switch (kind) {
    case ArchiveKind::Zoo:
      return header.Matches(kZooArchiveTag, kZooTag) && header.Holds(kZooFirstEntry, 4);
    case ArchiveKind::Arj:
      return header.Matches(0, kArjId) && header.Holds(kArjBasicSize, 2);
    default:
      return false;
  }
}

std::optional<uint32_t> FirstMemberPosition(ArchiveKind kind, const HeaderBuffer& header, uint32_t position) {
  switch (kind) {
    case ArchiveKind::Zoo:
      return header.DoubleWord(kZooFirstEntry);
    case ArchiveKind::Arj:
      return Position(uint64_t{position} + header.Word(kArjBasicSize) + kArjFrame);
    default:
      return position;
  }
}

bool IsMemberHeader(ArchiveKind kind, const HeaderBuffer& header) {
  switch (kind) {
    case ArchiveKind::Arc:
      return IsArcHeader(header);
    case ArchiveKind::Lzh:
      return IsLzhHeader(header);
    case ArchiveKind::Zip:
      return IsZipHeader(header);
    case ArchiveKind::Zoo:
      return header.Matches(0, kZooTag) && header.Holds(0, kZooName + kZooNameField);
    case ArchiveKind::Arj:
      return IsArjHeader(header);
    default:
      return false;
  }
}

std::optional<uint32_t> NextHeaderPosition(ArchiveKind kind, const HeaderBuffer& header, uint32_t position) {
  const uint64_t at = position;
  switch (kind) {
    case ArchiveKind::Arc:
      return Position(at + ArcHeaderLength(header) + header.DoubleWord(kArcCompressedSize));
    case ArchiveKind::Lzh:
      return Position(at + LzhHeaderLength(header) + header.DoubleWord(kLzhCompressedSize));
    case ArchiveKind::Zip:
      return Position(at + kZipFixed + header.Word(kZipNameLength) + header.Word(kZipExtraLength) +
                      header.DoubleWord(kZipCompressedSize));
    case ArchiveKind::Zoo: {
      // An absolute position: one that leads back (to this entry or one
      // before) would walk the chain for ever.
      const uint32_t next = header.DoubleWord(kZooNextEntry);
      if (next <= position) return std::nullopt;
      return next;
    }
    case ArchiveKind::Arj:
      return Position(at + header.Word(kArjBasicSize) + kArjFrame + header.DoubleWord(kArjCompressedSize));
    default:
      return std::nullopt;
  }
}

std::string MemberName(ArchiveKind kind, const HeaderBuffer& header) {
  switch (kind) {
    case ArchiveKind::Arc:
      return ArcName(header);
    case ArchiveKind::Lzh:
      return IsLzhLevel2(header) ? LzhLevel2Name(header) : header.Text(kLzhName, header.Byte(kLzhNameLength));
    case ArchiveKind::Zip:
      return header.Text(kZipFixed, header.Word(kZipNameLength));
    case ArchiveKind::Zoo: {
      if (header.Byte(kZooDeleted) == 1) return {};
      bool nul_found = false;
      const std::string name = header.TextToNul(kZooName, kZooNameField, nul_found);
      return nul_found ? name : std::string();
    }
    case ArchiveKind::Arj:
      return ArjName(header);
    default:
      return {};
  }
}

}  // namespace vorlane
