#include "describe/archive_file.h"

namespace vorlane {

void ArchiveFile::Close() {
  // The archive was only read: a failed close loses nothing.
  if (file_.IsOpen()) IgnoreDosError(file_.Close());
}

DosError ArchiveFile::ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) {
  bytes_read = 0;
  if (DosError error = file_.Seek(position); error != DosError::None) return error;
  return file_.Read(into, bytes_read);
}

}  // namespace vorlane
