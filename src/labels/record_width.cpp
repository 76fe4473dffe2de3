#include "labels/record_width.h"

#include <algorithm>

namespace vorlane {
namespace {

// Where the two forms differ: the number, the date and the free bytes.
constexpr size_t kNumberOffset = 128;
constexpr size_t kNarrowDateOffset = 132;
constexpr size_t kNarrowTailOffset = 136;
constexpr size_t kWideDateOffset = 136;
constexpr size_t kWideTailOffset = 144;

// How many records of each width are looked at.
constexpr size_t kJudgedRecords = kRecordWidthSample / kWideLabelRecordSize;

bool IsDriveLetter(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

bool AllBytes(std::span<const uint8_t> bytes, uint8_t value) {
  return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t byte) { return byte == value; });
}

// The upper four bytes of an 8-byte value at offset only extend its lower
// four: all zero, or all FFh above a lower half with its top bit set.
bool UpperHalfExtends(std::span<const uint8_t> record, size_t offset, bool is_signed) {
  const std::span<const uint8_t> upper = record.subspan(offset + 4, 4);
  if (AllBytes(upper, 0x00)) return !is_signed || (record[offset + 3] & 0x80) == 0;
  return is_signed && AllBytes(upper, 0xFF) && (record[offset + 3] & 0x80) != 0;
}

enum class Look { Right, Empty, Wrong };

Look LookAt(std::span<const uint8_t> record, bool wide) {
  if (record[0] == 0) return Look::Empty;
  const std::span<const uint8_t> path = record.first(kPathFieldSize);
  const bool path_ok = IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\' &&
                       std::find(path.begin(), path.end(), uint8_t{0}) != path.end();
  if (!path_ok) return Look::Wrong;
  if (wide && !(UpperHalfExtends(record, kNumberOffset, true) && UpperHalfExtends(record, kWideDateOffset, false))) {
    return Look::Wrong;
  }
  return Look::Right;
}

struct Score {
  int64_t right = 0;
  int64_t wrong = 0;
  int64_t value() const { return right - wrong; }
};

Score ScoreWidth(std::span<const uint8_t> bytes, size_t size) {
  Score score;
  for (size_t i = 0; i < kJudgedRecords && (i + 1) * size <= bytes.size(); ++i) {
    switch (LookAt(bytes.subspan(i * size, size), size == kWideLabelRecordSize)) {
      case Look::Right:
        ++score.right;
        break;
      case Look::Wrong:
        ++score.wrong;
        break;
      case Look::Empty:
        break;
    }
  }
  return score;
}

uint64_t GetLittleEndian(std::span<const uint8_t> bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
  return value;
}

void PutLittleEndian(std::span<uint8_t> bytes, size_t offset, size_t width, uint64_t value) {
  for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

RecordWidthJudgement JudgeRecordWidth(std::span<const uint8_t> bytes, uint64_t file_size) {
  const Score narrow = ScoreWidth(bytes, kLabelRecordSize);
  const Score wide = ScoreWidth(bytes, kWideLabelRecordSize);
  if (wide.value() > narrow.value() && wide.right > 0) return {RecordWidth::Wide, true};
  if (narrow.value() > wide.value() && narrow.right > 0) return {RecordWidth::Classic, true};
  const bool fits_narrow = file_size % kLabelRecordSize == 0;
  const bool fits_wide = file_size % kWideLabelRecordSize == 0;
  if (fits_narrow && !fits_wide) return {RecordWidth::Classic, false};
  if (fits_wide && !fits_narrow) return {RecordWidth::Wide, false};
  return {RecordWidth::Undecided, false};
}

bool NarrowRecord(std::span<const uint8_t, kWideLabelRecordSize> wide, std::span<uint8_t, kLabelRecordSize> narrow) {
  if (!UpperHalfExtends(wide, kNumberOffset, true) || !UpperHalfExtends(wide, kWideDateOffset, false)) return false;
  std::copy_n(wide.begin(), kNumberOffset + 4, narrow.begin());
  std::copy_n(wide.begin() + kWideDateOffset, 4, narrow.begin() + kNarrowDateOffset);
  std::copy_n(wide.begin() + kWideTailOffset, kTailSize, narrow.begin() + kNarrowTailOffset);
  return true;
}

void WidenRecord(std::span<const uint8_t, kLabelRecordSize> narrow, std::span<uint8_t, kWideLabelRecordSize> wide) {
  std::copy_n(narrow.begin(), kNumberOffset, wide.begin());
  const auto number = static_cast<int32_t>(GetLittleEndian(narrow, kNumberOffset, 4));
  PutLittleEndian(wide, kNumberOffset, 8, static_cast<uint64_t>(static_cast<int64_t>(number)));
  PutLittleEndian(wide, kWideDateOffset, 8, GetLittleEndian(narrow, kNarrowDateOffset, 4));
  std::copy_n(narrow.begin() + kNarrowTailOffset, kTailSize, wide.begin() + kWideTailOffset);
}

int64_t NarrowRecords(std::span<const uint8_t> wide, std::span<uint8_t> narrow) {
  const size_t count = wide.size() / kWideLabelRecordSize;
  for (size_t i = 0; i < count; ++i) {
    if (!NarrowRecord(wide.subspan(i * kWideLabelRecordSize).first<kWideLabelRecordSize>(),
                      narrow.subspan(i * kLabelRecordSize).first<kLabelRecordSize>())) {
      return static_cast<int64_t>(i);
    }
  }
  return -1;
}

std::vector<uint8_t> WidenRecords(std::span<const uint8_t> narrow) {
  const size_t count = narrow.size() / kLabelRecordSize;
  std::vector<uint8_t> wide(count * kWideLabelRecordSize);
  for (size_t i = 0; i < count; ++i) {
    WidenRecord(narrow.subspan(i * kLabelRecordSize).first<kLabelRecordSize>(),
                std::span(wide).subspan(i * kWideLabelRecordSize).first<kWideLabelRecordSize>());
  }
  return wide;
}

}  // namespace vorlane
