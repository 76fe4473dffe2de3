#pragma once
// FBB's YAPP label record: 160 bytes per labelled file or directory in
// YAPPLBL.DAT, read and written field by field (integers little-endian). The
// bytes after a text's NUL and the 24 bytes of Tail mean nothing to us but are
// kept as they are whenever a record is copied.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlane {

inline constexpr size_t kLabelRecordSize = 160;
inline constexpr size_t kPathFieldSize = 80;
inline constexpr size_t kLabelTextFieldSize = 40;
inline constexpr size_t kCreatorFieldSize = 8;
inline constexpr size_t kTailSize = 24;

struct LabelRecord {
  std::array<uint8_t, kPathFieldSize> Path{};  // YAPP form, ended by NUL
  std::array<uint8_t, kLabelTextFieldSize> LabelText{};
  std::array<uint8_t, kCreatorFieldSize> Creator{};
  int32_t Number = 0;
  uint32_t Created = 0;  // seconds since 1970-01-01 00:00 of the local clock
  std::array<uint8_t, kTailSize> Tail{};

  static LabelRecord FromBytes(std::span<const uint8_t, kLabelRecordSize> bytes);
  void ToBytes(std::span<uint8_t, kLabelRecordSize> bytes) const;
  std::array<uint8_t, kLabelRecordSize> Bytes() const;
};

// What a reader makes of a text field that holds no NUL at all.
enum class WithoutNul { Empty, WholeField };

// The text of a field: its bytes up to the first NUL.
std::string FieldText(std::span<const uint8_t> field, WithoutNul without_nul);
// Stores text followed by one NUL, the text cut to the field's width - 1; the
// bytes after the NUL stay as they were.
void SetFieldText(std::span<uint8_t> field, std::string_view text);
// Stores the bytes as they are (a NUL among them included), at most the
// field's width; the bytes after them stay as they were.
void CopyIntoField(std::span<uint8_t> field, std::string_view bytes);
// A description as the label's text: its first 40 characters, and a NUL
// after a shorter one (a text of 40 fills the field without one); the
// bytes after the NUL stay as they were.
void SetLabelText(LabelRecord& record, std::string_view description);

}  // namespace vorlane
