#include "platform/window/vga_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/video/bios.h"

namespace vorlane {
namespace {

constexpr PixelColour kBlack{0, 0, 0};

// A text screen in mode 3 with a BIOS mode set behind it, and a glyph of the
// caller's choice for the codes the test writes.
class TextPicture : public ::testing::Test {
 protected:
  TextPicture() : bios(vga, BiosFont()) { bios.SetVideoMode(3); }

  void Cell(int row, int column, uint8_t code, uint8_t attribute) {
    vga.SetTextByte((row * 80 + column) * 2, code);
    vga.SetTextByte((row * 80 + column) * 2 + 1, attribute);
  }
  void Glyph(uint8_t code, uint8_t every_line) {
    std::array<uint8_t, 16> lines;
    lines.fill(every_line);
    vga.SetGlyph(code, lines);
  }
  PixelColour Colour(int number) const { return DacPixelColour(vga.Dac(vga.AttributePalette(number))); }
  PixelImage Picture(BlinkPhase phase = {}) const {
    PixelImage image;
    RenderVgaPicture(vga, phase, image);
    return image;
  }

  VideoHardware vga;
  VideoBios bios;
};

TEST_F(TextPicture, IsEightyByTwentyFiveCellsOfNineBySixteenPixels) {
  const PixelImage image = Picture();
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 400);
}

TEST_F(TextPicture, TheNinthColumnRepeatsTheEighthOnlyForTheLineCharacters) {
  const std::pair<uint8_t, bool> cases[] = {{0xC0, true},  {0xC4, true},  {0xCD, true},  {0xDB, true},  {0xDF, true},
                                            {0xBF, false}, {0xB3, false}, {0xE0, false}, {0x41, false}, {0x01, false}};
  for (const auto& [code, repeats] : cases) {
    Glyph(code, 0x01);  // only the eighth column lit
    Cell(3, 10, code, 0x1E);
    const PixelImage image = Picture();
    for (int line = 0; line < 16; ++line) {
      const int y = 3 * 16 + line;
      EXPECT_EQ(image.At(10 * 9 + 7, y), Colour(0x0E)) << std::hex << int(code);
      EXPECT_EQ(image.At(10 * 9 + 8, y), repeats ? Colour(0x0E) : Colour(0x01)) << std::hex << int(code);
      EXPECT_EQ(image.At(10 * 9 + 6, y), Colour(0x01)) << std::hex << int(code);
    }
  }
}

TEST_F(TextPicture, AGlyphsBitsAreItsPixelsLeftmostFirst) {
  const std::array<uint8_t, 16> lines = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01,
                                         0xFF, 0x00, 0xAA, 0x55, 0xF0, 0x0F, 0x81, 0x18};
  vga.SetGlyph(0x41, lines);
  Cell(24, 79, 0x41, 0x4F);
  const PixelImage image = Picture();
  for (int line = 0; line < 16; ++line) {
    for (int dot = 0; dot < 9; ++dot) {
      const bool lit = dot < 8 && ((lines[line] >> (7 - dot)) & 1);
      EXPECT_EQ(image.At(79 * 9 + dot, 24 * 16 + line), lit ? Colour(0x0F) : Colour(0x04)) << line << "," << dot;
    }
  }
}

TEST_F(TextPicture, BitSevenBlinksWithBlinkingSelectedAndBrightensTheBackgroundOtherwise) {
  Glyph(0x58, 0xFF);
  Cell(11, 26, 0x58, 0xCE);  // blinking bright yellow on red
  const int x = 26 * 9 + 3, y = 11 * 16 + 5;
  EXPECT_EQ(Picture({true, true}).At(x, y), Colour(0x0E));
  EXPECT_EQ(Picture({false, true}).At(x, y), Colour(0x04)) << "hidden: the background, red";
  EXPECT_EQ(Picture({false, true}).At(26 * 9 + 8, y), Colour(0x04));
  vga.SetBlinkEnabled(false);
  EXPECT_EQ(Picture({false, true}).At(x, y), Colour(0x0E)) << "no blinking: always shown";
  Glyph(0x58, 0x00);
  EXPECT_EQ(Picture({true, true}).At(x, y), Colour(0x0C)) << "bright red background";
  EXPECT_NE(Colour(0x0C), Colour(0x04));
}

TEST_F(TextPicture, TheCursorFillsItsScanLinesAcrossTheCellInTheForegroundAndBlinks) {
  Cell(21, 0, 0x20, 0x07);
  vga.SetCursorPosition(21, 0);
  struct Case {
    uint8_t start, end;
    BlinkPhase phase;
    int first, last;  // the lines lit, first > last for none
  };
  const Case cases[] = {
      {5, 6, {true, true}, 5, 6},  {6, 7, {true, true}, 6, 7},      {0, 15, {true, true}, 0, 15},
      {5, 6, {true, false}, 1, 0}, {0x26, 7, {true, true}, 1, 0},   {0x20, 7, {true, true}, 1, 0},
      {9, 4, {true, true}, 1, 0},  {14, 31, {false, true}, 14, 15},
  };
  for (const Case& c : cases) {
    vga.SetCursorShape(c.start, c.end);
    const PixelImage image = Picture(c.phase);
    for (int line = 0; line < 16; ++line) {
      for (int dot = 0; dot < 9; ++dot) {
        const bool lit = line >= c.first && line <= c.last;
        EXPECT_EQ(image.At(dot, 21 * 16 + line), lit ? Colour(7) : Colour(0))
            << "shape " << int(c.start) << "-" << int(c.end) << " line " << line;
      }
    }
  }
}

TEST_F(TextPicture, ColoursGoThroughTheAttributePaletteToTheDacWidenedToEightBits) {
  Glyph(0x41, 0xFF);
  Cell(0, 0, 0x41, 0x05);
  vga.SetAttributePalette(5, 0x2A);
  const std::pair<DacColour, PixelColour> cases[] = {
      {{63, 42, 21}, {255, 170, 85}}, {{0, 1, 62}, {0, 4, 250}}, {{32, 31, 0}, {129, 125, 0}}};
  for (const auto& [dac, pixel] : cases) {
    vga.SetDac(0x2A, dac);
    EXPECT_EQ(Picture().At(0, 0), pixel);
  }
}

TEST_F(TextPicture, TheBorderIsTheDacEntryTheOverscanRegisterNames) {
  vga.SetBorderColour(1);
  vga.SetDac(1, {10, 20, 30});
  vga.SetAttributePalette(1, 0x3F);  // the palette is not in the border's way
  const PixelImage screen = RenderVgaScreen(vga, {}, 8);
  EXPECT_EQ(screen.width, 736);
  EXPECT_EQ(screen.height, 416);
  const PixelColour border = DacPixelColour({10, 20, 30});
  for (const auto& [x, y] : {std::pair{0, 0}, {735, 415}, {7, 200}, {728, 8}, {300, 7}, {300, 408}}) {
    EXPECT_EQ(screen.At(x, y), border) << x << "," << y;
  }
  EXPECT_EQ(screen.At(8, 8), Colour(0)) << "the picture starts inside the border";
  EXPECT_EQ(screen.At(727, 407), Colour(0));
}

TEST(GraphicsPicture, IsTheFourPlanesThroughThePaletteAndTheBorderAroundThem) {
  VideoHardware vga;
  VideoBios bios(vga, BiosFont());
  bios.SetVideoMode(0x12);
  // Pixel colours 1, 2, 4, 8 and 15 at x 0 to 4 of scan line 479, by plane.
  vga.SetPlaneByte(0, 479 * 80, 0x88);
  vga.SetPlaneByte(1, 479 * 80, 0x48);
  vga.SetPlaneByte(2, 479 * 80, 0x28);
  vga.SetPlaneByte(3, 479 * 80, 0x18);
  vga.SetPlaneByte(3, 79, 0x01);  // colour 8 at the top right
  vga.SetAttributePalette(8, 0x30);
  vga.SetDac(0x30, {1, 2, 3});
  const PixelImage screen = RenderVgaScreen(vga, {false, false}, 8);
  ASSERT_EQ(screen.width, 656);
  ASSERT_EQ(screen.height, 496);
  auto colour = [&](int number) { return DacPixelColour(vga.Dac(vga.AttributePalette(number))); };
  const int y = 8 + 479;
  EXPECT_EQ(screen.At(8, y), colour(1));
  EXPECT_EQ(screen.At(9, y), colour(2));
  EXPECT_EQ(screen.At(10, y), colour(4));
  EXPECT_EQ(screen.At(11, y), colour(8));
  EXPECT_EQ(screen.At(12, y), colour(15));
  EXPECT_EQ(screen.At(13, y), colour(0));
  EXPECT_EQ(screen.At(8 + 639, 8), (DacPixelColour({1, 2, 3})));
  EXPECT_EQ(screen.At(0, 0), kBlack) << "the mode set's border, 0";
}

TEST(BlinkPhase, FollowsTheVgasFrameCountAtSeventyHertz) {
  const std::pair<uint64_t, BlinkPhase> cases[] = {
      {0, {true, true}},    {114, {true, true}},   {115, {true, false}}, {228, {true, false}},
      {229, {false, true}}, {343, {false, false}}, {458, {true, true}},  {1000, {true, true}},
  };
  for (const auto& [ms, phase] : cases) {
    EXPECT_EQ(BlinkPhaseAfter(ms), phase) << ms << " ms";
  }
}

}  // namespace
}  // namespace vorlane
