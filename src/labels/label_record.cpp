#include "labels/label_record.h"

#include <algorithm>

namespace vorlane {
namespace {

constexpr size_t kPathOffset = 0;
constexpr size_t kLabelTextOffset = 80;
constexpr size_t kCreatorOffset = 120;
constexpr size_t kNumberOffset = 128;
constexpr size_t kCreatedOffset = 132;
constexpr size_t kTailOffset = 136;

uint32_t GetLittleEndian32(std::span<const uint8_t, kLabelRecordSize> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

void PutLittleEndian32(std::span<uint8_t, kLabelRecordSize> bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

template <size_t N>
void GetField(std::span<const uint8_t, kLabelRecordSize> bytes, size_t offset, std::array<uint8_t, N>& field) {
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, field.begin());
}

template <size_t N>
void PutField(std::span<uint8_t, kLabelRecordSize> bytes, size_t offset, const std::array<uint8_t, N>& field) {
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

LabelRecord LabelRecord::FromBytes(std::span<const uint8_t, kLabelRecordSize> bytes) {
  LabelRecord record;
  GetField(bytes, kPathOffset, record.Path);
  GetField(bytes, kLabelTextOffset, record.LabelText);
  GetField(bytes, kCreatorOffset, record.Creator);
  record.Number = static_cast<int32_t>(GetLittleEndian32(bytes, kNumberOffset));
  record.Created = GetLittleEndian32(bytes, kCreatedOffset);
  GetField(bytes, kTailOffset, record.Tail);
  return record;
}

void LabelRecord::ToBytes(std::span<uint8_t, kLabelRecordSize> bytes) const {
  PutField(bytes, kPathOffset, Path);
  PutField(bytes, kLabelTextOffset, LabelText);
  PutField(bytes, kCreatorOffset, Creator);
  PutLittleEndian32(bytes, kNumberOffset, static_cast<uint32_t>(Number));
  PutLittleEndian32(bytes, kCreatedOffset, Created);
  PutField(bytes, kTailOffset, Tail);
}

std::array<uint8_t, kLabelRecordSize> LabelRecord::Bytes() const {
  std::array<uint8_t, kLabelRecordSize> bytes{};
  ToBytes(bytes);
  return bytes;
}

std::string FieldText(std::span<const uint8_t> field, WithoutNul without_nul) {
  const auto nul = std::find(field.begin(), field.end(), uint8_t{0});
  if (nul == field.end() && without_nul == WithoutNul::Empty) return {};
  return std::string(field.begin(), nul);
}

void SetFieldText(std::span<uint8_t> field, std::string_view text) {
  if (field.empty()) return;
  const size_t length = std::min(text.size(), field.size() - 1);
  std::copy_n(text.begin(), length, field.begin());
  field[length] = 0;
}

void CopyIntoField(std::span<uint8_t> field, std::string_view bytes) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
}

void SetLabelText(LabelRecord& record, std::string_view description) {
  CopyIntoField(record.LabelText, description);
  if (description.size() < record.LabelText.size()) record.LabelText[description.size()] = 0;
}

}  // namespace vorlane
