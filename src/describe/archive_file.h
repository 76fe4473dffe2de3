#pragma once
// An archive's file on the DOS layer as the walk reads it: opened for
// reading only (a read-only file or a CD-ROM is read like any other). A
// short read takes the next kReadAhead bytes at once: the walk's next
// headers lie just behind, and a small archive is one read.

#include <array>
#include <string_view>

#include "describe/archive_bytes.h"
#include "platform/dos/dos_files.h"

namespace vorlane {

class ArchiveFile final : public ArchiveBytes {
 public:
  explicit ArchiveFile(Dos& dos) : file_(dos) {}

  DosError Open(std::string_view path) { return file_.Open(path, FileAccess::Read); }
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();

  DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override;
  DosError GoTo(uint32_t position) override { return file_.Seek(position); }
  DosError Size(uint32_t& size) override { return file_.Size(size); }

  static constexpr size_t kReadAhead = 4096;

 private:
  ByteFile file_;
  std::array<uint8_t, kReadAhead> ahead_{};
  uint32_t ahead_at_ = 0;
  size_t ahead_size_ = 0;  // 0: nothing read ahead
};

}  // namespace vorlane
