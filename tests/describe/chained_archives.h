#pragma once
// Archives of millions of headers chained a few bytes apart, as a hostile
// uploader makes them, made up byte by byte as they are read: a ZOO of 10
// million entries is 100 MB, of which nothing is held in memory. Used over
// the walk's byte interface directly, or written out as a real file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "describe/archive_bytes.h"

namespace vorlane::testing {

class ChainedHeaders final : public ArchiveBytes {
 public:
  // prefix, then count headers stride bytes apart (the header at position
  // p is header(p); where headers overlap, the later one's bytes win), then
  // 64 bytes of 0.
  ChainedHeaders(std::string prefix, uint32_t stride, uint32_t count, std::function<std::string(uint32_t)> header)
      : prefix_(std::move(prefix)), stride_(stride), count_(count), header_(std::move(header)) {}

  uint64_t size() const { return prefix_.size() + uint64_t{stride_} * count_ + 64; }
  uint64_t reads() const { return reads_; }
  uint32_t last_read() const { return last_read_; }

  DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override {
    ++reads_;
    last_read_ = position;
    bytes_read = static_cast<size_t>(std::min<uint64_t>(into.size(), size() - std::min<uint64_t>(position, size())));
    for (size_t i = 0; i < bytes_read; ++i) into[i] = ByteAt(uint64_t{position} + i);
    return DosError::None;
  }
  DosError GoTo(uint32_t) override { return DosError::None; }

  // The whole archive as a file on the host, written in blocks.
  bool WriteTo(const std::string& host_path) {
    std::FILE* out = std::fopen(host_path.c_str(), "wb");
    if (out == nullptr) return false;
    std::string block(1 << 20, '\0');
    bool written = true;
    for (uint64_t at = 0; at < size() && written; at += block.size()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), size() - at));
      for (size_t i = 0; i < n; ++i) block[i] = static_cast<char>(ByteAt(at + i));
      written = std::fwrite(block.data(), 1, n, out) == n;
    }
    return std::fclose(out) == 0 && written;
  }

 private:
  uint8_t ByteAt(uint64_t position) {
    if (position < prefix_.size()) return static_cast<uint8_t>(prefix_[position]);
    const uint64_t k = (position - prefix_.size()) / stride_;
    if (k >= count_) return 0;
    if (k != cached_ || cached_header_.empty()) {
      cached_ = k;
      cached_header_ = header_(static_cast<uint32_t>(prefix_.size() + k * stride_));
      cached_header_.resize(stride_, '\0');
    }
    return static_cast<uint8_t>(cached_header_[(position - prefix_.size()) % stride_]);
  }

  std::string prefix_;
  uint32_t stride_;
  uint32_t count_;
  std::function<std::string(uint32_t)> header_;
  uint64_t cached_ = 0;
  std::string cached_header_;
  uint64_t reads_ = 0;
  uint32_t last_read_ = 0;
};

inline std::string LittleEndian(uint32_t value, size_t width) {
  std::string out;
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// A ZOO of count entries 10 bytes apart, each pointing at the next (the
// last at none): tag, type 1, stored, next. The fields beyond the tenth
// byte are those of the entries after it.
inline ChainedHeaders ChainedZoo(uint32_t count) {
  std::string prefix = std::string("ZOO 2.10 Archive.\x1A", 18);
  prefix.resize(20, '\0');
  prefix += "\xDC\xA7\xC4\xFD" + LittleEndian(34, 4) + LittleEndian(0u - 34u, 4) + std::string("\x02\x00", 2);
  constexpr uint32_t kStride = 10;
  const uint32_t last = 34 + (count - 1) * kStride;
  return ChainedHeaders(std::move(prefix), kStride, count, [last](uint32_t position) {
    return "\xDC\xA7\xC4\xFD" + std::string("\x01\x00", 2) + LittleEndian(position == last ? 0 : position + kStride, 4);
  });
}

// A ZIP of count local headers of a stored, empty member named "A", one
// after the other, 31 bytes each, with no central directory.
inline ChainedHeaders ChainedZip(uint32_t count) {
  return ChainedHeaders("", 31, count, [](uint32_t) {
    return "PK\x03\x04" + std::string(22, '\0') + LittleEndian(1, 2) + LittleEndian(0, 2) + "A";
  });
}

}  // namespace vorlane::testing
