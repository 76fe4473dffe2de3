#pragma once
// PNG files read back with libpng, a decoder that has nothing to do with the
// program's own encoder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::testing {

struct DecodedPng {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
  // What the file's header says.
  int colour_type = -1;  // 2 true colour, 3 indexed

  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

// nullopt when libpng does not take the bytes as a PNG file.
std::optional<DecodedPng> DecodePng(const std::string& bytes);

}  // namespace vorlane::testing
