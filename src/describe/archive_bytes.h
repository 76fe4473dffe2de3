#pragma once
// Where the archive walk gets its bytes: the file on the DOS layer in the
// program (ArchiveFile), a buffer in the fuzzers and tests. Two calls, as
// the walk uses a file: read at a position, and go back to one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dos/dos_error.h"

namespace vorlane {

class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  // Up to into.size() bytes from position on; bytes_read tells how many
  // there were (fewer, or none, near and beyond the end).
  virtual DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) = 0;
  // Goes to position without reading: a walk stays at the start of the
  // current member's header between two steps.
  virtual DosError GoTo(uint32_t position) = 0;
  // How many bytes there are: what reads a ZIP's central directory starts
  // from the end. Bytes that cannot tell say InvalidFunction.
  virtual DosError Size(uint32_t& size) {
    size = 0;
    return DosError::InvalidFunction;
  }
};

// An archive held in memory: every read gives what the buffer has there.
class ArchiveBytesInMemory final : public ArchiveBytes {
 public:
  explicit ArchiveBytesInMemory(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override {
    const size_t from = std::min<size_t>(position, bytes_.size());
    bytes_read = std::min(into.size(), bytes_.size() - from);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_read, into.begin());
    return DosError::None;
  }
  DosError GoTo(uint32_t) override { return DosError::None; }
  DosError Size(uint32_t& size) override {
    size = static_cast<uint32_t>(std::min<size_t>(bytes_.size(), UINT32_MAX));
    return DosError::None;
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Bytes in memory that count what is read of them: how the fuzzers and
// tests see that a reader keeps to its caps.
class CountedArchiveBytes final : public ArchiveBytes {
 public:
  explicit CountedArchiveBytes(std::span<const uint8_t> bytes) : inner_(bytes) {}

  DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override {
    ++reads;
    const DosError error = inner_.ReadAt(position, into, bytes_read);
    bytes += bytes_read;
    return error;
  }
  DosError GoTo(uint32_t position) override { return inner_.GoTo(position); }
  DosError Size(uint32_t& size) override { return inner_.Size(size); }

  uint64_t reads = 0;
  uint64_t bytes = 0;

 private:
  ArchiveBytesInMemory inner_;
};

}  // namespace vorlane
