#include "platform/window/png_image.h"

#include <gtest/gtest.h>

#include "support/png_reading.h"

namespace vorlane {
namespace {

using testing::DecodePng;

PixelImage Image(int width, int height, PixelColour (*colour)(int x, int y)) {
  PixelImage image;
  image.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels[static_cast<size_t>(y) * width + x] = colour(x, y);
  }
  return image;
}

uint32_t Packed(PixelColour colour) { return uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue; }

TEST(PngImage, ReadsBackPixelForPixelIndexedOrInTrueColour) {
  struct Case {
    const char* what;
    PixelImage image;
    int colour_type;
  };
  const Case cases[] = {
      {"one colour",
       Image(1, 1,
             [](int, int) {
               return PixelColour{1, 2, 3};
             }),
       3},
      {"a VGA's 17 colours",
       Image(736, 416,
             [](int x, int y) {
               const int n = (x / 9 + y / 16) % 17;
               return PixelColour{static_cast<uint8_t>(n * 15), static_cast<uint8_t>(255 - n), static_cast<uint8_t>(n)};
             }),
       3},
      {"256 colours",
       Image(16, 16,
             [](int x, int y) {
               return PixelColour{static_cast<uint8_t>(x * 16 + y), 0, 7};
             }),
       3},
      {"257 colours and more",
       Image(300, 3,
             [](int x, int y) {
               return PixelColour{static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y)};
             }),
       2},
  };
  for (const Case& c : cases) {
    const auto decoded = DecodePng(EncodePng(c.image));
    ASSERT_TRUE(decoded) << c.what;
    EXPECT_EQ(decoded->colour_type, c.colour_type) << c.what;
    ASSERT_EQ(decoded->width, c.image.width) << c.what;
    ASSERT_EQ(decoded->height, c.image.height) << c.what;
    int differences = 0;
    for (int y = 0; y < c.image.height; ++y) {
      for (int x = 0; x < c.image.width; ++x) differences += decoded->At(x, y) != Packed(c.image.At(x, y));
    }
    EXPECT_EQ(differences, 0) << c.what;
  }
}

}  // namespace
}  // namespace vorlane
