#include "describe/zip_text.h"

#include <zlib.h>

#include <string_view>
#include <vector>

#include "describe/diz_text.h"
#include "describe/zip_directory.h"

namespace vorlane {
namespace {

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncrypted = 0x1;

// A raw deflate stream (no zlib header, as ZIP stores it) into exactly
// size bytes.
std::optional<std::string> Inflated(std::vector<uint8_t>& packed, uint32_t size) {
  std::string text(size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = packed.data();
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = static_cast<uInt>(text.size());
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return text;
}

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

std::optional<std::string> ZipDescriptionText(ArchiveBytes& bytes) {
  const std::optional<ZipMember> member = FindZipDescriptionMember(bytes);
  if (!member || (member->flags & kEncrypted) != 0) return std::nullopt;
  // A deflated text is never much longer than itself: a few bytes per
  // block of stored data at worst.
  if (member->size > kMostDizBytes || member->compressed_size > kMostDizBytes + kMostDizBytes / 64) {
    return std::nullopt;
  }
  const std::optional<uint32_t> data = ZipMemberData(bytes, *member);
  if (!data) return std::nullopt;
  std::vector<uint8_t> packed(member->compressed_size);
  size_t read = 0;
  if (bytes.ReadAt(*data, packed, read) != DosError::None || read != packed.size()) return std::nullopt;

  std::optional<std::string> text;
  if (member->method == kStored && member->compressed_size == member->size) {
    text.emplace(packed.begin(), packed.end());
  } else if (member->method == kDeflated) {
    text = Inflated(packed, member->size);
  }
  if (!text || Crc32(*text) != member->crc) return std::nullopt;
  return text;
}

}  // namespace vorlane
