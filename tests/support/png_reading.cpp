#include "support/png_reading.h"

#include <png.h>

namespace vorlane::testing {

std::optional<DecodedPng> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  DecodedPng out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The colour type is byte 25 of the file: the IHDR chunk comes first.
  if (bytes.size() > 25) out.colour_type = static_cast<uint8_t>(bytes[25]);
  return out;
}

}  // namespace vorlane::testing
