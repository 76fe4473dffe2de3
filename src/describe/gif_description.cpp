#include "describe/gif_description.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "describe/control_bytes.h"
#include "describe/description.h"
#include "platform/dos/dos_files.h"
#include "run/run.h"

namespace vorlane {

namespace {

constexpr size_t kSignatureSize = 6;  // "GIF" and the version
constexpr size_t kScreenSize = 5;     // width, height, flags
constexpr size_t kHeaderSize = kSignatureSize + kScreenSize;
using GifHeader = std::array<uint8_t, kHeaderSize>;

// The header as read: 6 and then 5 bytes. False when DOS failed to open or
// read the file (a short file is no failure: bytes_read tells).
bool ReadGifHeader(Dos& dos, std::string_view path, GifHeader& header, size_t& bytes_read) {
  ByteFile file(dos);
  if (file.Open(path, FileAccess::Read) != DosError::None) return false;
  size_t first = 0;
  size_t second = 0;
  const std::span<uint8_t> bytes(header);
  if (file.Read(bytes.first(kSignatureSize), first) != DosError::None) return false;
  if (file.Read(bytes.subspan(kSignatureSize), second) != DosError::None) return false;
  IgnoreDosError(file.Close());  // only read from: nothing to lose
  bytes_read = first + second;
  return true;
}

}  // namespace

std::string GifHeaderDescription(std::span<const uint8_t> start) {
  const std::span<const uint8_t> header = start.first(std::min(start.size(), kHeaderSize));
  const bool gif = header.size() >= 3 && header[0] == 'G' && header[1] == 'I' && header[2] == 'F';
  // A file that starts with "GIF" but ends before its screen descriptor has
  // no size to show: it is no valid picture either.
  if (!gif || header.size() < kHeaderSize) return "Not a Valid .GIF File!";
  const unsigned width = header[6] | header[7] << 8;
  const unsigned height = header[8] | header[9] << 8;
  const unsigned colours = 2u << (header[10] & 0x07);
  std::string description = "CompuServe ";
  // The version is whatever the file holds there: its control bytes are blanks.
  description +=
      WithControlBytesBlanked(std::string_view(reinterpret_cast<const char*>(header.data()), kSignatureSize));
  description += ",  " + std::to_string(width) + "*" + std::to_string(height) + "*" + std::to_string(colours);
  return AsDescription(std::move(description));
}

std::optional<std::string> GifDescription(Run& run, std::string_view path) {
  GifHeader header{};
  size_t bytes_read = 0;
  if (!ReadGifHeader(run.machine.dos(), path, header, bytes_read)) return std::nullopt;
  return GifHeaderDescription(std::span(header).first(bytes_read));
}

}  // namespace vorlane
