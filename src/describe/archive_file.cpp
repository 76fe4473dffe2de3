#include "describe/archive_file.h"

#include <algorithm>

namespace vorlane {

void ArchiveFile::Close() {
  // The archive was only read: a failed close loses nothing.
  if (file_.IsOpen()) IgnoreDosError(file_.Close());
}

DosError ArchiveFile::ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) {
  bytes_read = 0;
  const auto within = [&] {
    return ahead_size_ > 0 && position >= ahead_at_ && position - ahead_at_ <= ahead_size_ &&
           (into.size() <= ahead_size_ - (position - ahead_at_) || ahead_size_ < kReadAhead);
  };
  if (!within() && into.size() < kReadAhead) {
    // The bytes ahead, up to the end of the file: what was read and what
    // the file ended at are both kept.
    ahead_size_ = 0;
    if (DosError error = file_.Seek(position); error != DosError::None) return error;
    size_t got = 0;
    if (DosError error = file_.Read(ahead_, got); error != DosError::None) return error;
    ahead_at_ = position;
    ahead_size_ = got;
    if (got == 0) return DosError::None;  // at or past the end
  }
  if (within()) {
    const size_t from = position - ahead_at_;
    bytes_read = std::min(into.size(), ahead_size_ - from);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(from), bytes_read, into.begin());
    return DosError::None;
  }
  if (DosError error = file_.Seek(position); error != DosError::None) return error;
  return file_.Read(into, bytes_read);
}

}  // namespace vorlane
