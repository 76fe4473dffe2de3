#pragma once
// An archive's file on the DOS layer as the walk reads it: opened for
// reading only (a read-only file or a CD-ROM is read like any other). A
// short read takes the next kReadAhead bytes at once: the walk's next
// headers lie just behind, and a small archive is one read. Once its size
// has been asked, a read ahead near the end takes the file's last
// kReadAhead bytes and stops at the end: a ZIP's end record and its
// central directory, which are read from the end, are then one read, and
// the walk from the start of a small archive reads nothing more.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "describe/archive_bytes.h"
#include "platform/dos/dos_files.h"

namespace vorlane {

class ArchiveFile final : public ArchiveBytes {
 public:
  explicit ArchiveFile(Dos& dos) : file_(dos) {}

  DosError Open(std::string_view path);
  bool IsOpen() const { return file_.IsOpen(); }
  // The path it was opened by, as given to Open.
  const std::string& path() const { return path_; }
  void Close();

  DosError ReadAt(uint32_t position, std::span<uint8_t> into, size_t& bytes_read) override;
  DosError GoTo(uint32_t position) override { return file_.Seek(position); }
  // Asked of DOS once while the file is open; the same size after that.
  DosError Size(uint32_t& size) override;

  static constexpr size_t kReadAhead = 4096;

 private:
  void Forget();

  ByteFile file_;
  std::string path_;
  std::optional<uint32_t> size_;
  // Not cleared: only what a read put there is read from it, and a
  // description makes one of these for every file it looks at.
  std::array<uint8_t, kReadAhead> ahead_;
  uint32_t ahead_at_ = 0;
  size_t ahead_size_ = 0;         // 0: nothing read ahead
  bool ahead_ends_file_ = false;  // the bytes ahead reach the end of the file
};

}  // namespace vorlane
