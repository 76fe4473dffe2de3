#include "describe/archive_reader.h"

#include <array>

#include "platform/cp437.h"
#include "platform/dos/dos_files.h"

namespace vorlane {

namespace {

constexpr size_t kLongestPattern = 255;

int16_t ErrorCode(DosError error) { return static_cast<int16_t>(ErrorNumber(error)); }

constexpr std::array<std::string_view, 8> kTriedExtensions = {".ZIP", ".LZH", ".ARC", ".PAK",
                                                              ".ZOO", ".ARJ", ".EXE", ".COM"};

}  // namespace

std::string ArchiveReader::CompletePath(std::string path) {
  if (path.find('.') != std::string::npos) return path;
  for (std::string_view extension : kTriedExtensions) {
    ByteFile candidate(dos_);
    if (candidate.Open(path + std::string(extension), FileAccess::Read) == DosError::None) {
      return path + std::string(extension);
    }
  }
  return path + ".";  // names no kind
}

void ArchiveReader::FindFirstMember(std::string_view path, std::string_view pattern, int16_t& error) {
  CloseArchive();
  error = 0;
  std::string name = AsciiUpper(path);
  const std::string member_pattern = AsciiUpper(pattern.substr(0, kLongestPattern));
  name = CompletePath(std::move(name));

  const ArchiveKind kind = KindFromName(name);
  if (kind == ArchiveKind::None) {
    error = EndOfArchive;
    return;
  }
  if (DosError opened = file_.Open(name); opened != DosError::None) {
    error = ErrorCode(opened);
    return;
  }
  error = walk_.Start(kind, std::move(member_pattern));
  if (error != 0) CloseArchive();
}

void ArchiveReader::CloseArchive() {
  file_.Close();
  walk_.Forget();
}

}  // namespace vorlane
