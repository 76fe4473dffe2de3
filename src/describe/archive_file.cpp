#include "describe/archive_file.h"

#include <algorithm>

namespace vorlane {

void ArchiveFile::Forget() {
  path_.clear();
  size_.reset();
  ahead_size_ = 0;
  ahead_ends_file_ = false;
}

DosError ArchiveFile::Open(std::string_view path) {
  Forget();
  const DosError error = file_.Open(path, FileAccess::Read);
  if (error == DosError::None) path_ = path;
  return error;
}

void ArchiveFile::Close() {
  Forget();
  // The archive was only read: a failed close loses nothing.
  if (file_.IsOpen()) IgnoreDosError(file_.Close());
}

DosError ArchiveFile::Size(uint32_t& size) {
  if (size_) {
    size = *size_;
    return DosError::None;
  }
  const DosError error = file_.Size(size);
  if (error == DosError::None) size_ = size;
  return error;
}

DosError ArchiveFile::ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) {
  bytes_read = 0;
  const auto within = [&] {
    return ahead_size_ > 0 && position >= ahead_at_ && position - ahead_at_ <= ahead_size_ &&
           (into.size() <= ahead_size_ - (position - ahead_at_) || ahead_ends_file_);
  };
  if (!within() && into.size() < kReadAhead) {
    // The bytes ahead, up to the end of the file: what was read and whether
    // the file ended there are both kept.
    ahead_size_ = 0;
    uint32_t from = position;
    size_t length = kReadAhead;
    if (size_ && position < *size_) {
      from = std::min<uint32_t>(position, *size_ > kReadAhead ? *size_ - static_cast<uint32_t>(kReadAhead) : 0);
      length = std::min<size_t>(kReadAhead, *size_ - from);
    }
    if (DosError error = file_.Seek(from); error != DosError::None) return error;
    size_t got = 0;
    if (DosError error = file_.Read(std::span(ahead_).first(length), got); error != DosError::None) return error;
    ahead_at_ = from;
    ahead_size_ = got;
    ahead_ends_file_ = got < length || (size_ && from + got >= *size_);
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
