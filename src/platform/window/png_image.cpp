#include "platform/window/png_image.h"

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string_view>

namespace vorlane {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeTrueColour = 2, kColourTypeIndexed = 3;
constexpr uint8_t kFilterNone = 0;
constexpr size_t kMaxPaletteColours = 256;

void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t typed_start = out.size();
  out += type;
  out += data;
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + typed_start);
  AppendBigEndian32(out, static_cast<uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - typed_start))));
}

uint32_t Key(PixelColour colour) {
  return static_cast<uint32_t>(colour.red) << 16 | static_cast<uint32_t>(colour.green) << 8 | colour.blue;
}

std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(size);
  return packed;
}

}  // namespace

std::string EncodePng(const PixelImage& image) {
  std::map<uint32_t, uint8_t> index_of;
  std::string palette;
  for (const PixelColour& colour : image.pixels) {
    if (index_of.size() > kMaxPaletteColours) break;
    if (index_of.emplace(Key(colour), static_cast<uint8_t>(index_of.size())).second) {
      palette += static_cast<char>(colour.red);
      palette += static_cast<char>(colour.green);
      palette += static_cast<char>(colour.blue);
    }
  }
  const bool indexed = index_of.size() <= kMaxPaletteColours;

  std::string raw;
  raw.reserve(static_cast<size_t>(image.height) * (1 + static_cast<size_t>(image.width) * (indexed ? 1 : 3)));
  for (int y = 0; y < image.height; ++y) {
    raw += static_cast<char>(kFilterNone);
    for (int x = 0; x < image.width; ++x) {
      const PixelColour colour = image.At(x, y);
      if (indexed) {
        raw += static_cast<char>(index_of.at(Key(colour)));
      } else {
        raw += static_cast<char>(colour.red);
        raw += static_cast<char>(colour.green);
        raw += static_cast<char>(colour.blue);
      }
    }
  }

  std::string header;
  AppendBigEndian32(header, static_cast<uint32_t>(image.width));
  AppendBigEndian32(header, static_cast<uint32_t>(image.height));
  header += static_cast<char>(kBitDepth);
  header += static_cast<char>(indexed ? kColourTypeIndexed : kColourTypeTrueColour);
  header += '\0';  // deflate
  header += '\0';  // adaptive filtering, each row saying its filter
  header += '\0';  // not interlaced

  std::string png(kSignature);
  AppendChunk(png, "IHDR", header);
  if (indexed) AppendChunk(png, "PLTE", palette);
  AppendChunk(png, "IDAT", Deflate(raw));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace vorlane
