#pragma once
// The bytes of one archive header as read from the file: at most 128 of them,
// and how many the read really gave. Every field is read through this, so a
// field that lies beyond the bytes read reads as 0 and a name is cut where
// they end: nothing of an earlier, longer read can show through.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vorlane {

struct HeaderBuffer {
  static constexpr size_t kCapacity = 128;

  std::array<uint8_t, kCapacity> bytes{};
  size_t count = 0;  // bytes actually read, 0 to kCapacity

  // Whether the bytes read reach offset + width.
  bool Holds(size_t offset, size_t width) const { return offset <= count && width <= count - offset; }

  uint8_t Byte(size_t offset) const { return offset < count ? bytes[offset] : 0; }
  // Little-endian unsigned fields.
  uint16_t Word(size_t offset) const { return static_cast<uint16_t>(Byte(offset) | Byte(offset + 1) << 8); }
  uint32_t DoubleWord(size_t offset) const {
    return static_cast<uint32_t>(Word(offset)) | static_cast<uint32_t>(Word(offset + 2)) << 16;
  }
  // Whether the bytes read hold signature at offset.
  bool Matches(size_t offset, std::span<const uint8_t> signature) const {
    if (!Holds(offset, signature.size())) return false;
    return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  }

  // length bytes from offset, cut where the bytes read end.
  std::string Text(size_t offset, size_t length) const {
    if (offset >= count) return {};
    length = std::min(length, count - offset);
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset), length);
  }
  // The bytes from offset up to the first NUL within field_width bytes; the
  // field counts as holding a NUL only where it lies among the bytes read.
  // nul_found tells which it was.
  std::string TextToNul(size_t offset, size_t field_width, bool& nul_found) const {
    const std::string field = Text(offset, field_width);
    const size_t nul = field.find('\0');
    nul_found = nul != std::string::npos;
    return nul_found ? field.substr(0, nul) : field;
  }
};

}  // namespace vorlane
