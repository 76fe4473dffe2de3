#include "describe/archive_reader.h"

#include <array>
#include <span>

#include "describe/wild_match.h"

namespace vorlane {

namespace {

constexpr size_t kLongestPattern = 255;

int16_t ErrorCode(DosError error) { return static_cast<int16_t>(ErrorNumber(error)); }

void UpCaseLetters(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// Where self-extracting programs of the common packers keep their archive.
struct EmbeddedProbe {
  uint32_t position;
  size_t length;  // bytes read there
  size_t signature_offset;
  std::array<uint8_t, 4> signature;
  size_t signature_length;
  ArchiveKind kind;
};
constexpr std::array<EmbeddedProbe, 4> kEmbeddedProbes = {{
    {1636, 8, 2, {'-', 'l', 'h', 0}, 3, ArchiveKind::Lzh},
    {15770, 4, 0, {'P', 'K', 3, 4}, 4, ArchiveKind::Zip},
    {12784, 4, 0, {'P', 'K', 3, 4}, 4, ArchiveKind::Zip},
    {14858, 2, 0, {0x60, 0xEA, 0, 0}, 2, ArchiveKind::Arj},
}};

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
  std::string name(path);
  UpCaseLetters(name);
  pattern_ = std::string(pattern.substr(0, kLongestPattern));
  UpCaseLetters(pattern_);
  name = CompletePath(std::move(name));

  kind_ = KindFromName(name);
  if (kind_ == ArchiveKind::None) {
    error = EndOfArchive;
    return;
  }
  if (DosError opened = file_.Open(name, FileAccess::Read); opened != DosError::None) {
    kind_ = ArchiveKind::None;
    error = ErrorCode(opened);
    return;
  }
  uint32_t start = 0;
  error = FindStart(start);
  if (error == 0) error = ReadMemberHeader(start);
  if (error == 0 && !IsWantedMember()) FindNextMember(error);
  if (error != 0) CloseArchive();
}

// The first member header's position, for every kind from the headers in
// front of it; the file's signature decides whether it is an archive at all.
int16_t ArchiveReader::FindStart(uint32_t& start) {
  start = 0;
  if (kind_ == ArchiveKind::Probe) {
    if (int16_t error = ProbeEmbedded(start); error != 0) return error;
  }
  if (kind_ != ArchiveKind::Zoo && kind_ != ArchiveKind::Arj) return 0;
  if (int16_t error = ReadAt(start, HeaderBuffer::kCapacity); error != 0) return error;
  if (!IsArchiveHeader(kind_, header_)) return EndOfArchive;
  const std::optional<uint32_t> first = FirstMemberPosition(kind_, header_, start);
  if (!first) return EndOfArchive;
  start = *first;
  return 0;
}

int16_t ArchiveReader::ProbeEmbedded(uint32_t& start) {
  if (int16_t error = ReadAt(0, 2); error != 0) return error;
  if (!header_.Matches(0, std::array<uint8_t, 2>{'M', 'Z'})) return EndOfArchive;
  for (const EmbeddedProbe& probe : kEmbeddedProbes) {
    if (int16_t error = ReadAt(probe.position, probe.length); error != 0) return error;
    if (header_.Matches(probe.signature_offset, std::span(probe.signature).first(probe.signature_length))) {
      kind_ = probe.kind;
      start = probe.position;
      return 0;
    }
  }
  return EndOfArchive;
}

int16_t ArchiveReader::ReadAt(uint32_t position, size_t length) {
  on_member_ = false;
  header_.count = 0;
  if (DosError error = file_.Seek(position); error != DosError::None) return ErrorCode(error);
  size_t bytes_read = 0;
  const DosError error = file_.Read(std::span(header_.bytes).first(length), bytes_read);
  header_.count = bytes_read;
  return error == DosError::None ? 0 : ErrorCode(error);
}

// Reads the header at position and makes it the current one, the file left
// at its first byte; EndOfArchive when it is no member header.
int16_t ArchiveReader::ReadMemberHeader(uint32_t position) {
  if (int16_t error = ReadAt(position, HeaderBuffer::kCapacity); error != 0) return error;
  if (!IsMemberHeader(kind_, header_)) return EndOfArchive;
  if (DosError error = file_.Seek(position); error != DosError::None) return ErrorCode(error);
  position_ = position;
  on_member_ = true;
  return 0;
}

bool ArchiveReader::IsWantedMember() const {
  const std::string name = CurrentMemberName();
  return !name.empty() && WildMatch(pattern_, name);
}

void ArchiveReader::FindNextMember(int16_t& error) {
  if (error != 0) return;
  if (!on_member_) {
    error = EndOfArchive;
    return;
  }
  // Every step goes further into the file (a position that would not is
  // refused), so the walk ends at the latest at the end of the file.
  do {
    const std::optional<uint32_t> next = NextHeaderPosition(kind_, header_, position_);
    error = next ? ReadMemberHeader(*next) : EndOfArchive;
  } while (error == 0 && !IsWantedMember());
}

std::string ArchiveReader::CurrentMemberName() const {
  if (!on_member_) return {};
  return MemberName(kind_, header_);
}

void ArchiveReader::CloseArchive() {
  if (file_.IsOpen()) IgnoreDosError(file_.Close());  // only read from: nothing to lose
  kind_ = ArchiveKind::None;
  header_.count = 0;
  on_member_ = false;
}

}  // namespace vorlane
