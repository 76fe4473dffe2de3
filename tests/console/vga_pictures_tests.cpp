#include "console/vga_pictures.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/font.h"
#include "console/logo_picture.h"
#include "console/screen.h"
#include "console/screen_assets.h"
#include "support/screen_checks.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::CentrePicturePixel;
using testing::CornerPicturePixel;
using testing::FillGraphics;
using testing::TestRun;

constexpr uint8_t kBackground = 5;  // a colour the pictures replace wherever they lie

struct PictureCase {
  const char* name;
  std::function<void(vorlane::Run&)> draw;
  int left, top, width, height;
  std::function<uint8_t(int, int)> pixel;
};

TEST(VgaPictureTest, EachPictureCoversExactlyItsRectangleAndLeavesAllPlanesEnabled) {
  const PictureCase cases[] = {
      {"centre", [](vorlane::Run& run) { DrawCentrePicture(run); }, 232, 112, 168, 255, CentrePicturePixel},
      {"corner 1", [](vorlane::Run& run) { DrawCornerPicture(run, 1, 9093); }, 424, 113, 64, 64,
       [](int x, int y) { return CornerPicturePixel(1, x, y); }},
      {"corner 2", [](vorlane::Run& run) { DrawCornerPicture(run, 2, 9060); }, 160, 113, 64, 64,
       [](int x, int y) { return CornerPicturePixel(2, x, y); }},
      {"corner 3", [](vorlane::Run& run) { DrawCornerPicture(run, 3, 27093); }, 424, 338, 64, 64,
       [](int x, int y) { return CornerPicturePixel(3, x, y); }},
      {"corner 4", [](vorlane::Run& run) { DrawCornerPicture(run, 4, 27060); }, 160, 338, 64, 64,
       [](int x, int y) { return CornerPicturePixel(4, x, y); }},
  };
  for (const PictureCase& c : cases) {
    TestRun t;
    VideoHardware& vga = t.run.machine.vga();
    SetVideoMode(t.run, 0x12);
    FillGraphics(vga, kBackground);
    vga.Out(0x3C4, 2);
    vga.Out(0x3C5, 0x03);  // whatever the mask was before, the picture gets all four planes
    c.draw(t.run);
    EXPECT_EQ(vga.MapMask(), 0x0F) << c.name;
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
        const uint8_t expected = inside ? c.pixel(x - c.left, y - c.top) : kBackground;
        if (vga.Pixel(x, y) != expected && ++differing <= 3) {
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is " << int(vga.Pixel(x, y)) << ", expected "
                        << int(expected);
        }
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(VgaPictureTest, PicturesAreNotBlankAndUseTheirColours) {
  // A picture that lost its data would draw a black rectangle and pass the
  // test above; each one has something to show.
  std::array<int, 16> centre{};
  for (int y = 0; y < kCentrePictureHeight; ++y)
    for (int x = 0; x < kCentrePictureWidth; ++x) ++centre[CentrePicturePixel(x, y)];
  for (const int colour : {0, 7, 15, 9}) EXPECT_GT(centre[colour], 200) << colour;
  for (int number = 1; number <= 4; ++number) {
    std::array<int, 16> counts{};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ++counts[CornerPicturePixel(number, x, y)];
    int colours = 0;
    for (int count : counts) colours += count > 0;
    EXPECT_GE(colours, 5) << number;
    EXPECT_LT(counts[0], 64 * 64 * 3 / 4) << number;
    // The names under the pictures are written over their last rows.
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(CornerPicturePixel(number, x, 62), 0) << number;
      ASSERT_EQ(CornerPicturePixel(number, x, 63), 0) << number;
    }
  }
  // "Main Programming:" is written over the centre picture's last eight
  // columns at text row 20 (rows 208 to 223 of the picture).
  for (int y = 208; y < 224; ++y)
    for (int x = 160; x < 168; ++x) ASSERT_EQ(CentrePicturePixel(x, y), 0) << x << "," << y;
}

TEST(VgaPictureTest, AnUnknownCornerPictureDrawsNothing) {
  TestRun t;
  SetVideoMode(t.run, 0x12);
  FillGraphics(t.run.machine.vga(), kBackground);
  for (const int number : {0, 5, -1}) DrawCornerPicture(t.run, number, 9060);
  for (int y = 100; y < 200; ++y)
    for (int x = 150; x < 240; ++x) ASSERT_EQ(t.run.machine.vga().Pixel(x, y), kBackground);
}

std::array<uint8_t, 16> GlyphOf(std::span<const uint8_t, kScreenFontBytes> font, uint8_t code) {
  std::array<uint8_t, 16> glyph{};
  std::copy_n(font.begin() + code * 16, 16, glyph.begin());
  return glyph;
}

TEST(ScreenFontTest, LoadFontLeavesTheGlyphOfFFh) {
  TestRun t;
  VideoHardware& vga = t.run.machine.vga();
  const std::array<uint8_t, 16> own = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81,
                                       0xFF, 0x00, 0xFF, 0x00, 0xAA, 0x55, 0xAA, 0x55};
  vga.SetGlyph(0xFF, own);
  LoadFont(t.run);
  const auto ff = vga.Glyph(0xFF);
  EXPECT_TRUE(std::equal(ff.begin(), ff.end(), own.begin()));
  for (int code = 0; code < 255; ++code) {
    const auto glyph = vga.Glyph(static_cast<uint8_t>(code));
    ASSERT_EQ(std::vector<uint8_t>(glyph.begin(), glyph.end()),
              std::vector<uint8_t>(ScreenFont().begin() + code * 16, ScreenFont().begin() + code * 16 + 16))
        << code;
  }
}

TEST(ScreenFontTest, StripeTileJoinsItsNeighboursOnEverySide) {
  const auto tile = GlyphOf(ScreenFont(), kStripeTile);
  // Each line is the one above moved one pixel left, the pixel leaving on the
  // left coming in on the right (from the next tile); the first line follows
  // the last in the same way (from the tile above).
  for (int line = 0; line < 16; ++line) {
    const uint8_t above = tile[(line + 15) % 16];
    const auto moved_left = static_cast<uint8_t>(above << 1 | above >> 7);
    EXPECT_EQ(tile[line], moved_left) << line;
  }
  EXPECT_NE(tile[0], 0x00);
  EXPECT_NE(tile[0], 0xFF);
}

TEST(ScreenFontTest, TheProgramsMarksAreDistinctGlyphsOfItsOwn) {
  const auto bios = BiosFont();
  const uint8_t marks[] = {kVersionMark, kStripeTile, kBottomLineMark, kNameMark};
  for (const uint8_t a : marks) {
    const auto glyph = GlyphOf(ScreenFont(), a);
    EXPECT_NE(glyph, (std::array<uint8_t, 16>{})) << int(a) << " is blank";
    for (int code = 0; code < 256; ++code) {
      EXPECT_NE(glyph, GlyphOf(bios, static_cast<uint8_t>(code))) << int(a) << " is the BIOS's " << code;
    }
    for (const uint8_t b : marks) {
      if (a != b) {
        EXPECT_NE(glyph, GlyphOf(ScreenFont(), b)) << int(a) << " and " << int(b);
      }
    }
  }
}

TEST(LogoPictureTest, CoversTheTextScreenAndLeavesRowTwentyTwoForThePrompt) {
  const auto logo = LogoPicture();
  EXPECT_EQ(logo[0] | logo[1] << 8, 80);
  EXPECT_EQ(logo[2] | logo[3] << 8, 25);
  EXPECT_EQ(logo[4] | logo[5] << 8, 4000);
  TestRun t;
  ShowLogoPicture(t.run);
  for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(t.run.machine.vga().TextByte(i), logo[6 + i]) << i;
  int drawn = 0;
  for (size_t cell = 0; cell < 2000; ++cell) {
    const uint8_t character = logo[6 + cell * 2], attribute = logo[7 + cell * 2];
    ASSERT_EQ(attribute & 0x80, 0) << "cell " << cell << " would blink";
    const bool blank = (character == ' ' || character == 0) && (attribute & 0x70) == 0;
    if (cell / 80 == 21) {
      EXPECT_TRUE(blank) << "column " << cell % 80 << " of row 22";
    }
    drawn += !blank;
  }
  EXPECT_GT(drawn, 400) << "a full-screen picture";
}

}  // namespace
}  // namespace vorlane
