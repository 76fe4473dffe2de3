#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/video/bios.h"

namespace vorlane {
namespace {

constexpr int kWidth = 640, kHeight = 480;

class BiosTest : public ::testing::Test {
 protected:
  VideoHardware vga;
  VideoBios bios{vga, BiosFont()};

  bool FontBit(uint8_t code, int x, int y) const { return (BiosFont()[code * 16 + y] >> (7 - x)) & 1; }

  void FillPixels(uint8_t colour) {
    for (int plane = 0; plane < 4; ++plane) {
      for (size_t offset = 0; offset < 80 * kHeight; ++offset) {
        vga.SetPlaneByte(plane, offset, (colour >> plane) & 1 ? 0xFF : 0x00);
      }
    }
  }
  void Cell(int row, int column, uint8_t code, uint8_t attribute) {
    vga.SetTextByte((row * 80 + column) * 2, code);
    vga.SetTextByte((row * 80 + column) * 2 + 1, attribute);
  }
  uint8_t Code(int row, int column) const { return vga.TextByte((row * 80 + column) * 2); }
  uint8_t Attribute(int row, int column) const { return vga.TextByte((row * 80 + column) * 2 + 1); }
};

TEST(BiosFontAsset, HoldsTheCodePage437Glyphs) {
  const auto font = BiosFont();
  // A blank, a letter with a crossbar and the full block.
  EXPECT_TRUE(std::all_of(font.begin() + 0x20 * 16, font.begin() + 0x21 * 16, [](uint8_t b) { return b == 0; }));
  const std::vector<uint8_t> a(font.begin() + 'A' * 16, font.begin() + 'B' * 16);
  EXPECT_EQ(a, (std::vector<uint8_t>{0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}));
  EXPECT_TRUE(std::all_of(font.begin() + 0xDB * 16, font.begin() + 0xDC * 16, [](uint8_t b) { return b == 0xFF; }));
}

TEST_F(BiosTest, TextModeSetClearsAllTextMemoryAndLoadsTheDefaults) {
  for (size_t offset = 0; offset < VideoHardware::kTextMemoryBytes; offset += 997) vga.SetTextByte(offset, 0xAB);
  vga.SetDac(70, {1, 2, 3});
  vga.SetAttributePalette(3, 0x20);
  const uint8_t odd[16] = {0x55};
  vga.SetGlyph('A', odd);
  vga.SetBlinkEnabled(false);
  vga.SetCursorPosition(7, 9);
  vga.SetCursorShape(0x26, 7);
  vga.SetBorderColour(1);
  vga.Out(0x3C4, 2);
  vga.Out(0x3C5, 0x03);

  bios.SetVideoMode(3);

  EXPECT_EQ(bios.GetVideoMode(), 3);
  for (size_t offset = 0; offset < VideoHardware::kTextMemoryBytes; offset += 2) {
    ASSERT_EQ(vga.TextByte(offset), 0x20) << offset;
    ASSERT_EQ(vga.TextByte(offset + 1), 0x07) << offset;
  }
  struct DacCase {
    int index;
    DacColour colour;
  };
  for (const DacCase c : {DacCase{0, {0, 0, 0}}, DacCase{1, {0, 0, 42}}, DacCase{7, {42, 42, 42}},
                          DacCase{0x14, {42, 21, 0}}, DacCase{0x38, {21, 21, 21}}, DacCase{0x3C, {63, 21, 21}},
                          DacCase{0x3F, {63, 63, 63}}, DacCase{64, {0, 0, 0}}, DacCase{70, {0, 0, 0}}}) {
    EXPECT_EQ(vga.Dac(c.index), c.colour) << "DAC entry " << c.index;
  }
  const uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vga.AttributePalette(i), palette[i]) << i;
  for (int code = 0; code < 256; ++code) {
    const auto glyph = vga.Glyph(static_cast<uint8_t>(code));
    ASSERT_TRUE(std::equal(glyph.begin(), glyph.end(), BiosFont().begin() + code * 16)) << "glyph " << code;
  }
  EXPECT_TRUE(vga.BlinkEnabled());
  EXPECT_EQ(vga.CursorRow(), 0);
  EXPECT_EQ(vga.CursorColumn(), 0);
  EXPECT_EQ(vga.CursorStart(), 6);
  EXPECT_EQ(vga.CursorEnd(), 7);
  EXPECT_EQ(vga.BorderColour(), 0);
  EXPECT_EQ(vga.MapMask(), 0x0F);
  EXPECT_EQ(bios.Rows(), 25);
  EXPECT_TRUE(bios.InTextMode());
}

TEST_F(BiosTest, GraphicsModeSetClearsThePlanes) {
  FillPixels(9);
  bios.SetVideoMode(0x12);
  EXPECT_EQ(bios.GetVideoMode(), 0x12);
  EXPECT_FALSE(bios.InTextMode());
  EXPECT_EQ(bios.Rows(), 30);
  EXPECT_EQ(bios.Columns(), 80);
  for (int plane = 0; plane < 4; ++plane) {
    for (size_t offset = 0; offset < VideoHardware::kPlaneBytes; ++offset) ASSERT_EQ(vga.PlaneByte(plane, offset), 0);
  }
  EXPECT_EQ(vga.Dac(0x3E), (DacColour{63, 63, 21}));
}

TEST_F(BiosTest, GraphicsCharacterCoversExactlyItsCellInTheAttributeColour) {
  bios.SetVideoMode(0x12);
  FillPixels(5);
  // What the character generator holds does not matter in graphics mode.
  const uint8_t odd[16] = {0xAA, 0x55, 0xAA, 0x55};
  vga.SetGlyph('g', odd);
  vga.Out(0x3C4, 2);
  vga.Out(0x3C5, 0x01);
  bios.SetCursorPosition(0, 2, 3);
  bios.WriteCharAttr('g', 0x0E, 1);

  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 24 && x < 32 && y >= 32 && y < 48;
      const int expected = !inside ? 5 : FontBit('g', x - 24, y - 32) ? 0x0E : 0;
      ASSERT_EQ(vga.Pixel(x, y), expected) << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(vga.MapMask(), 0x0F);
  EXPECT_EQ(vga.CursorRow(), 2);
  EXPECT_EQ(vga.CursorColumn(), 3) << "the cursor does not move";
}

TEST_F(BiosTest, GraphicsCharacterWithBit7IsExclusiveOredIntoThePicture) {
  bios.SetVideoMode(0x12);
  FillPixels(5);
  bios.SetCursorPosition(0, 0, 0);
  bios.WriteCharAttr('W', 0x8E, 2);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x < 16 && y < 16;
      const int expected = inside && FontBit('W', x % 8, y) ? (5 ^ 0x0E) : 5;
      ASSERT_EQ(vga.Pixel(x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(BiosTest, TextCharacterIsWrittenCountTimesWithoutMovingTheCursor) {
  bios.SetVideoMode(3);
  bios.SetCursorPosition(0, 4, 78);
  bios.WriteCharAttr('x', 0x1F, 3);
  EXPECT_EQ(Code(4, 78), 'x');
  EXPECT_EQ(Attribute(4, 79), 0x1F);
  EXPECT_EQ(Code(5, 0), 'x') << "the cells follow each other in memory";
  EXPECT_EQ(Code(5, 1), ' ');
  EXPECT_EQ(vga.CursorColumn(), 78);
}

TEST_F(BiosTest, CursorPositionOfOtherPagesIsIgnored) {
  bios.SetVideoMode(3);
  bios.SetCursorPosition(0, 3, 4);
  bios.SetCursorPosition(1, 9, 9);
  uint8_t row = 0, column = 0;
  bios.GetCursorPosition(0, row, column);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 4);
}

TEST_F(BiosTest, TextScrollMovesTheWindowAndBlanksTheNewRows) {
  struct Case {
    uint8_t lines;
    // For rows 2 to 5 of the window: the row whose letter it shows, or -1 blank.
    std::vector<int> shows;
  };
  for (const Case& c :
       {Case{1, {3, 4, 5, -1}}, Case{2, {4, 5, -1, -1}}, Case{0, {-1, -1, -1, -1}}, Case{9, {-1, -1, -1, -1}}}) {
    SCOPED_TRACE(int(c.lines));
    bios.SetVideoMode(3);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) Cell(row, column, static_cast<uint8_t>('A' + row), 0x40 + row);
    }
    bios.ScrollUp(c.lines, 0x1F, 2, 10, 5, 20);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        const bool inside = row >= 2 && row <= 5 && column >= 10 && column <= 20;
        const int from = inside ? c.shows[row - 2] : row;
        if (from < 0) {
          ASSERT_EQ(Code(row, column), ' ') << row << "," << column;
          ASSERT_EQ(Attribute(row, column), 0x1F) << row << "," << column;
        } else {
          ASSERT_EQ(Code(row, column), 'A' + from) << row << "," << column;
          ASSERT_EQ(Attribute(row, column), 0x40 + from) << row << "," << column;
        }
      }
    }
  }
}

TEST_F(BiosTest, GraphicsScrollMovesSixteenPixelRowsAndFillsWithTheColour) {
  bios.SetVideoMode(0x12);
  // Every character row in its own colour, with one dark pixel per cell so
  // that scan lines cannot be mixed up.
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t colour = static_cast<uint8_t>(1 + (y / 16) % 15);
    for (int column = 0; column < 80; ++column) {
      for (int plane = 0; plane < 4; ++plane) {
        const uint8_t bits = (colour >> plane) & 1 ? (y % 16 == 3 ? 0x7F : 0xFF) : 0x00;
        vga.SetPlaneByte(plane, static_cast<size_t>(y) * 80 + column, bits);
      }
    }
  }
  auto original = [](int x, int y) { return (y % 16 == 3 && x % 8 == 0) ? 0 : 1 + (y / 16) % 15; };
  bios.ScrollUp(1, 0x2A, 1, 2, 3, 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = y >= 16 && y < 64 && x >= 16 && x < 40;
      int expected = original(x, y);
      if (inside) expected = y < 48 ? original(x, y + 16) : 0x0A;
      ASSERT_EQ(vga.Pixel(x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(BiosTest, LoadUserGlyphsChangesExactlyTheGlyphsGiven) {
  bios.SetVideoMode(3);
  std::vector<uint8_t> font(255 * 16);
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i / 16 ^ 0xA5);
  bios.LoadUserGlyphs(font, 255, 0, 16, 0);
  for (int code = 0; code < 255; ++code) {
    const auto glyph = vga.Glyph(static_cast<uint8_t>(code));
    ASSERT_TRUE(std::all_of(glyph.begin(), glyph.end(), [code](uint8_t b) { return b == (code ^ 0xA5); })) << code;
  }
  const auto last = vga.Glyph(0xFF);
  EXPECT_TRUE(std::equal(last.begin(), last.end(), BiosFont().begin() + 0xFF * 16)) << "FF keeps its glyph";
}

TEST_F(BiosTest, ShortGlyphsAreLoadedWithEmptyLinesBelow) {
  bios.SetVideoMode(3);
  const std::vector<uint8_t> glyphs(2 * 8, 0xE0);
  bios.LoadUserGlyphs(glyphs, 2, 3, 8, 0);
  for (int code : {3, 4}) {
    const auto glyph = vga.Glyph(static_cast<uint8_t>(code));
    for (int line = 0; line < 16; ++line) EXPECT_EQ(glyph[line], line < 8 ? 0xE0 : 0x00) << code << "/" << line;
  }
  const auto untouched = vga.Glyph(5);
  EXPECT_TRUE(std::equal(untouched.begin(), untouched.end(), BiosFont().begin() + 5 * 16));
}

TEST_F(BiosTest, GlyphsForAnotherBlockOrPastCode255AreNotLoaded) {
  bios.SetVideoMode(3);
  const std::vector<uint8_t> glyphs(4 * 16, 0x18);
  bios.LoadUserGlyphs(glyphs, 1, 'A', 16, 1);
  const auto a = vga.Glyph('A');
  EXPECT_TRUE(std::equal(a.begin(), a.end(), BiosFont().begin() + 'A' * 16));
  bios.LoadUserGlyphs(glyphs, 4, 254, 16, 0);
  EXPECT_EQ(vga.Glyph(254)[0], 0x18);
  EXPECT_EQ(vga.Glyph(255)[0], 0x18);
  const auto smiley = vga.Glyph(1);
  EXPECT_TRUE(std::equal(smiley.begin(), smiley.end(), BiosFont().begin() + 16)) << "no wrap to code 0";
}

TEST_F(BiosTest, BlinkSelectAndBorderColour) {
  bios.SetVideoMode(3);
  bios.SelectBlink(false);
  EXPECT_FALSE(vga.BlinkEnabled());
  bios.SelectBlink(true);
  EXPECT_TRUE(vga.BlinkEnabled());
  bios.SetBorderColour(1);
  EXPECT_EQ(vga.BorderColour(), 1);
}

}  // namespace
}  // namespace vorlane
