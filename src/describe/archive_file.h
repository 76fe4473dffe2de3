#pragma once
// An archive's file on the DOS layer as the walk reads it: opened for
// reading only (a read-only file or a CD-ROM is read like any other), each
// read a seek and a read.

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

 private:
  ByteFile file_;
};

}  // namespace vorlane
