#include "describe/zip_directory.h"

#include <array>
#include <string_view>
#include <vector>

#include "describe/archive_walk.h"
#include "describe/diz_text.h"

namespace vorlane {
namespace {

constexpr std::array<uint8_t, 4> kLocalHeader = {'P', 'K', 3, 4};
constexpr std::array<uint8_t, 4> kCentralEntry = {'P', 'K', 1, 2};
constexpr std::array<uint8_t, 4> kEndRecord = {'P', 'K', 5, 6};
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kLongestComment = 0xFFFF;
constexpr uint32_t kCentralEntrySize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
// The longest name that can be a description member: "./FILE_ID.DIZ".
constexpr size_t kLongestDizName = 13;

// Reads [position, position + length) whole, or fails.
bool ReadExactly(ArchiveBytes& bytes, uint32_t position, std::span<uint8_t> into) {
  size_t read = 0;
  return bytes.ReadAt(position, into, read) == DosError::None && read == into.size();
}

uint16_t Word(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t DoubleWord(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(Word(b, at)) | static_cast<uint32_t>(Word(b, at + 2)) << 16;
}
bool Signed(std::span<const uint8_t> b, std::span<const uint8_t, 4> signature) {
  return b.size() >= 4 && std::equal(signature.begin(), signature.end(), b.begin());
}

// Keeps the better of two description members: a FILE_ID.DIZ over a
// DESC.SDI, the first of equals.
void Consider(std::optional<ZipMember>& best, int& best_rank, const ZipMember& member, int rank) {
  if (rank != 0 && (best_rank == 0 || rank < best_rank)) {
    best = member;
    best_rank = rank;
  }
}

struct EndRecord {
  uint32_t position;  // of the record in the bytes
  uint32_t directory_size;
  uint32_t directory_offset;  // as recorded: from the archive's start
};

// The end-of-central-directory record: searched backwards over the last
// bytes of the file, first a few hundred (a ZIP without a comment, nearly
// all of them), then all 22 + 65535 that the longest comment can take.
std::optional<EndRecord> FindEndRecord(ArchiveBytes& bytes, uint32_t size) {
  constexpr uint32_t kShortTail = 512;
  for (const uint32_t reach : {kShortTail, kEndRecordSize + kLongestComment}) {
    if (size < kEndRecordSize) return std::nullopt;
    const uint32_t from = size - std::min(size, reach);
    std::vector<uint8_t> tail(size - from);
    if (!ReadExactly(bytes, from, tail)) return std::nullopt;
    for (size_t at = tail.size() - kEndRecordSize + 1; at-- > 0;) {
      const std::span<const uint8_t> record(tail.data() + at, kEndRecordSize);
      if (!Signed(record, kEndRecord)) continue;
      // The comment it records must fit in the bytes after it, or this is
      // some member's data that looks like a record.
      if (at + kEndRecordSize + Word(record, 20) > tail.size()) continue;
      return EndRecord{from + static_cast<uint32_t>(at), DoubleWord(record, 12), DoubleWord(record, 16)};
    }
    if (from == 0) return std::nullopt;
  }
  return std::nullopt;
}

// Headers read a window at a time, going forward: a central directory entry
// is a few dozen bytes, as is a small member with its local header, and a
// read through DOS for each would cost more than the entry.
class ForwardWindow {
 public:
  ForwardWindow(ArchiveBytes& bytes, uint32_t end) : bytes_(bytes), end_(end) {}

  // The bytes of [position, position + length), fewer where the directory
  // ends; empty when a read fails or the bytes cap is reached.
  std::span<const uint8_t> At(uint32_t position, size_t length) {
    if (position >= end_) return {};
    length = std::min<size_t>(length, end_ - position);
    if (position < start_ || position + length > start_ + window_.size()) {
      if (bytes_read_ >= kMostBytesWalked) return {};
      window_.resize(std::min<size_t>(kWindow, end_ - position));
      size_t read = 0;
      if (bytes_.ReadAt(position, window_, read) != DosError::None) return {};
      window_.resize(read);
      start_ = position;
      bytes_read_ += static_cast<uint32_t>(read);
      length = std::min(length, read);
    }
    return std::span<const uint8_t>(window_.data() + (position - start_), length);
  }

 private:
  static constexpr size_t kWindow = size_t{32} * 1024;
  ArchiveBytes& bytes_;
  uint32_t end_;
  std::vector<uint8_t> window_;
  uint32_t start_ = 0;
  uint32_t bytes_read_ = 0;
};

std::optional<ZipMember> FromCentralDirectory(ArchiveBytes& bytes, const EndRecord& end) {
  if (end.directory_size > end.position) return std::nullopt;
  // Bytes in front of the archive (a self-extracting program) move every
  // recorded offset by the same amount: where the directory really starts
  // tells by how much.
  const uint32_t start = end.position - end.directory_size;
  const int64_t shift = int64_t{start} - end.directory_offset;
  std::optional<ZipMember> best;
  int best_rank = 0;
  ForwardWindow directory(bytes, end.position);
  uint32_t position = start;
  for (uint32_t entries = 0; entries < kMostHeadersWalked; ++entries) {
    const std::span<const uint8_t> fields = directory.At(position, kCentralEntrySize + kLongestDizName);
    if (fields.size() < kCentralEntrySize || !Signed(fields, kCentralEntry)) break;
    const uint16_t name_length = Word(fields, 28);
    ZipMember member{Word(fields, 8),        Word(fields, 10),       DoubleWord(fields, 16),
                     DoubleWord(fields, 20), DoubleWord(fields, 24), 0};
    const int64_t local = int64_t{DoubleWord(fields, 42)} + shift;
    if (name_length <= kLongestDizName && kCentralEntrySize + name_length <= fields.size() && local >= 0 &&
        local <= UINT32_MAX) {
      member.local_header = static_cast<uint32_t>(local);
      const std::string_view name(reinterpret_cast<const char*>(fields.data()) + kCentralEntrySize, name_length);
      Consider(best, best_rank, member, DizMemberRank(name));
      if (best_rank == 1) break;
    }
    const uint64_t next = uint64_t{position} + kCentralEntrySize + name_length + Word(fields, 30) + Word(fields, 32);
    if (next > end.position) break;
    position = static_cast<uint32_t>(next);
  }
  return best;
}

// The local headers from the start, while each one's sizes say where the
// next one lies (a member written to a pipe ends the walk).
std::optional<ZipMember> FromLocalHeaders(ArchiveBytes& bytes, uint32_t size) {
  std::optional<ZipMember> best;
  int best_rank = 0;
  ForwardWindow file(bytes, size);
  uint32_t position = 0;
  for (uint32_t headers = 0; headers < kMostHeadersWalked; ++headers) {
    const std::span<const uint8_t> fields = file.At(position, kLocalHeaderSize + kLongestDizName);
    if (fields.size() < kLocalHeaderSize || !Signed(fields, kLocalHeader)) break;
    const ZipMember member{Word(fields, 6),        Word(fields, 8),        DoubleWord(fields, 14),
                           DoubleWord(fields, 18), DoubleWord(fields, 22), position};
    const uint16_t name_length = Word(fields, 26);
    const bool sizes_known = (member.flags & 0x8) == 0;
    if (sizes_known && name_length <= kLongestDizName && kLocalHeaderSize + name_length <= fields.size()) {
      const std::string_view name(reinterpret_cast<const char*>(fields.data()) + kLocalHeaderSize, name_length);
      Consider(best, best_rank, member, DizMemberRank(name));
      if (best_rank == 1) break;
    }
    if (!sizes_known && member.compressed_size == 0) break;
    const uint64_t next =
        uint64_t{position} + kLocalHeaderSize + name_length + Word(fields, 28) + member.compressed_size;
    if (next > UINT32_MAX) break;
    position = static_cast<uint32_t>(next);
  }
  return best;
}

}  // namespace

std::optional<ZipMember> FindZipDescriptionMember(ArchiveBytes& bytes) {
  uint32_t size = 0;
  if (bytes.Size(size) != DosError::None) return std::nullopt;
  if (std::optional<EndRecord> end = FindEndRecord(bytes, size)) return FromCentralDirectory(bytes, *end);
  return FromLocalHeaders(bytes, size);
}

std::optional<uint32_t> ZipMemberData(ArchiveBytes& bytes, const ZipMember& member) {
  std::array<uint8_t, kLocalHeaderSize> header{};
  if (!ReadExactly(bytes, member.local_header, header) || !Signed(header, kLocalHeader)) return std::nullopt;
  const uint64_t data = uint64_t{member.local_header} + kLocalHeaderSize + Word(header, 26) + Word(header, 28);
  if (data > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(data);
}

}  // namespace vorlane
