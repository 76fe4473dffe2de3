#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/video/vga.h"

namespace vorlane {
namespace {

constexpr uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5;
constexpr uint16_t kDacReadIndex = 0x3C7, kDacWriteIndex = 0x3C8, kDacData = 0x3C9;
constexpr uint16_t kInputStatus = 0x3DA;

class RecordingListener : public VideoListener {
 public:
  void VideoChanged(bool line_output) override { changes.push_back(line_output); }
  bool InRetrace() override { return retrace; }
  std::vector<bool> changes;
  bool retrace = false;
};

void OutAll(VideoHardware& vga, uint16_t port, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) vga.Out(port, v);
}

TEST(VgaDac, WritesTripletsAndMovesToTheNextEntry) {
  VideoHardware vga;
  vga.Out(kDacWriteIndex, 5);
  OutAll(vga, kDacData, {1, 2, 3, 0x3F, 0xFF, 0x40});
  EXPECT_EQ(vga.Dac(5), (DacColour{1, 2, 3}));
  // Only six bits of each value are kept.
  EXPECT_EQ(vga.Dac(6), (DacColour{0x3F, 0x3F, 0x00}));
  EXPECT_EQ(vga.Dac(7), DacColour{});
}

TEST(VgaDac, StoresAnEntryOnlyWithItsBlueAndRestartsTheTripletOnANewIndex) {
  VideoHardware vga;
  vga.Out(kDacWriteIndex, 10);
  OutAll(vga, kDacData, {9, 9});
  EXPECT_EQ(vga.Dac(10), DacColour{}) << "red and green are only latched";
  vga.Out(kDacWriteIndex, 20);
  OutAll(vga, kDacData, {4, 5, 6});
  EXPECT_EQ(vga.Dac(20), (DacColour{4, 5, 6}));
  EXPECT_EQ(vga.Dac(10), DacColour{});
}

TEST(VgaDac, WritingPastEntry255WrapsToEntry0) {
  VideoHardware vga;
  vga.Out(kDacWriteIndex, 255);
  OutAll(vga, kDacData, {1, 1, 1, 2, 2, 2});
  EXPECT_EQ(vga.Dac(255), (DacColour{1, 1, 1}));
  EXPECT_EQ(vga.Dac(0), (DacColour{2, 2, 2}));
}

TEST(VgaDac, ReadsBackInRedGreenBlueOrderAcrossEntries) {
  VideoHardware vga;
  vga.SetDac(254, {10, 11, 12});
  vga.SetDac(255, {13, 14, 15});
  vga.SetDac(0, {16, 17, 18});
  vga.Out(kDacReadIndex, 254);
  std::vector<int> read;
  for (int i = 0; i < 9; ++i) read.push_back(vga.In(kDacData));
  EXPECT_EQ(read, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST(VgaDac, ANewReadIndexRestartsAtRed) {
  VideoHardware vga;
  vga.SetDac(3, {30, 31, 32});
  vga.SetDac(4, {40, 41, 42});
  vga.Out(kDacReadIndex, 3);
  EXPECT_EQ(vga.In(kDacData), 30);
  vga.Out(kDacReadIndex, 4);
  EXPECT_EQ(vga.In(kDacData), 40);
  EXPECT_EQ(vga.In(kDacData), 41);
}

TEST(VgaDac, AWholePaletteWrittenThroughThePortsReadsBackTheSame) {
  VideoHardware vga;
  vga.Out(kDacWriteIndex, 0);
  for (int i = 0; i < 768; ++i) vga.Out(kDacData, static_cast<uint8_t>(i % 64));
  vga.Out(kDacReadIndex, 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(vga.In(kDacData), i % 64) << "value " << i;
}

TEST(VgaPlanes, AWriteGoesToThePlanesOfTheMapMask) {
  struct Case {
    uint8_t mask;
    uint8_t colour;  // of the pixels written
  };
  for (const Case c : {Case{0x01, 1}, Case{0x02, 2}, Case{0x04, 4}, Case{0x08, 8}, Case{0x0F, 15}, Case{0x05, 5}}) {
    SCOPED_TRACE(c.mask);
    VideoHardware vga;
    vga.Out(kSequencerIndex, 2);
    vga.Out(kSequencerData, c.mask);
    EXPECT_EQ(vga.MapMask(), c.mask);
    vga.WriteGraphics(80 * 7 + 3, 0x81);  // leftmost and rightmost pixel of a byte
    EXPECT_EQ(vga.Pixel(24, 7), c.colour);
    EXPECT_EQ(vga.Pixel(31, 7), c.colour);
    EXPECT_EQ(vga.Pixel(25, 7), 0);
    EXPECT_EQ(vga.Pixel(24, 8), 0);
    EXPECT_EQ(vga.Pixel(24, 6), 0);
    for (int plane = 0; plane < 4; ++plane) {
      EXPECT_EQ(vga.PlaneByte(plane, 80 * 7 + 3), (c.mask >> plane) & 1 ? 0x81 : 0x00) << "plane " << plane;
    }
  }
}

TEST(VgaPlanes, PlaneWritesOneAfterTheOtherMakeTheColour) {
  VideoHardware vga;
  vga.Out(kSequencerIndex, 2);
  vga.Out(kSequencerData, 0x08);
  vga.WriteGraphics(0, 0xF0);
  vga.Out(kSequencerData, 0x01);
  vga.WriteGraphics(0, 0x3C);
  vga.Out(kSequencerData, 0x0F);
  EXPECT_EQ(vga.Pixel(0, 0), 8);
  EXPECT_EQ(vga.Pixel(2, 0), 9);
  EXPECT_EQ(vga.Pixel(4, 0), 1);
  EXPECT_EQ(vga.Pixel(6, 0), 0);
}

TEST(VgaPlanes, OtherSequencerRegistersLeaveTheMapMaskAlone) {
  VideoHardware vga;
  vga.Out(kSequencerIndex, 4);
  vga.Out(kSequencerData, 0x02);
  EXPECT_EQ(vga.MapMask(), 0x0F);
  vga.Out(kSequencerIndex, 2);
  vga.Out(kSequencerData, 0xF3);
  EXPECT_EQ(vga.MapMask(), 0x03) << "the map mask has four bits";
}

TEST(VgaAttributes, BlinkSelectAndCursorShape) {
  VideoHardware vga;
  EXPECT_TRUE(vga.BlinkEnabled());
  vga.SetBlinkEnabled(false);
  EXPECT_FALSE(vga.BlinkEnabled());
  vga.SetBlinkEnabled(true);
  EXPECT_TRUE(vga.BlinkEnabled());

  struct Case {
    uint8_t start, end;
    bool visible;
  };
  for (const Case c : {Case{0x26, 7, false}, Case{5, 6, true}, Case{6, 7, true}, Case{0x20, 15, false},
                       Case{8, 7, false}, Case{0, 15, true}}) {
    vga.SetCursorShape(c.start, c.end);
    EXPECT_EQ(vga.CursorVisible(), c.visible) << std::hex << int(c.start) << "," << int(c.end);
  }
}

TEST(VgaStatus, RetraceBitsComeFromTheListener) {
  VideoHardware vga;
  RecordingListener listener;
  vga.SetListener(&listener);
  EXPECT_EQ(vga.In(kInputStatus) & 0x09, 0x00);
  listener.retrace = true;
  EXPECT_EQ(vga.In(kInputStatus) & 0x09, 0x09);
  EXPECT_TRUE(listener.changes.empty()) << "reading the status changes nothing";
}

TEST(VgaStatus, WithoutAListenerARetraceStillComes) {
  VideoHardware vga;
  bool seen = false, left = false;
  for (int i = 0; i < 4; ++i) (vga.In(kInputStatus) & 0x08 ? seen : left) = true;
  EXPECT_TRUE(seen);
  EXPECT_TRUE(left);
}

TEST(VgaNotification, OnlyRealChangesAreReportedWithTheirKind) {
  VideoHardware vga;
  RecordingListener listener;
  vga.SetListener(&listener);
  // What the hardware already holds is no change: the program's start-up
  // selects blinking and a fresh display must not take that for drawing.
  vga.SetBlinkEnabled(true);
  vga.SetTextByte(0, 0);
  vga.SetCursorShape(6, 7);
  vga.SetDac(0, {});
  EXPECT_TRUE(listener.changes.empty());

  vga.SetTextByte(0, 'A');
  {
    VideoHardware::LineOutputScope outer(vga);
    {
      VideoHardware::LineOutputScope inner(vga);
      vga.SetTextByte(2, 'B');
    }
    vga.SetCursorPosition(0, 2);
  }
  vga.SetDac(1, {1, 2, 3});
  EXPECT_EQ(listener.changes, (std::vector<bool>{false, true, true, false}));
}

// A write past the end of video memory (a text poked at row 210, say) must
// not come round onto the screen at the top of the memory.
TEST(VgaMemory, WritesPastTheEndAreLostAndChangeNothing) {
  struct Case {
    const char* what;
    void (*write)(VideoHardware&);
  };
  const Case cases[] = {
      {"text byte", [](VideoHardware& vga) { vga.SetTextByte(VideoHardware::kTextMemoryBytes + 4, 'X'); }},
      {"text fill", [](VideoHardware& vga) { vga.FillText(VideoHardware::kTextMemoryBytes - 2, 8, 'X'); }},
      {"cpu write", [](VideoHardware& vga) { vga.WriteGraphics(VideoHardware::kPlaneBytes + 4, 0xFF); }},
      {"plane byte", [](VideoHardware& vga) { vga.SetPlaneByte(2, VideoHardware::kPlaneBytes + 4, 0xFF); }},
  };
  for (const Case& c : cases) {
    VideoHardware vga;
    c.write(vga);
    for (size_t offset = 0; offset < 8; ++offset) {
      EXPECT_EQ(vga.TextByte(offset), 0) << c.what << " at " << offset;
      for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(vga.PlaneByte(plane, offset), 0) << c.what;
    }
  }
  VideoHardware vga;
  vga.FillText(VideoHardware::kTextMemoryBytes - 2, 8, 'X');
  EXPECT_EQ(vga.TextByte(VideoHardware::kTextMemoryBytes - 1), 'X') << "the part inside is written";
}

TEST(VgaGlyphs, AGlyphShorterThanSixteenLinesIsPaddedWithEmptyLines) {
  VideoHardware vga;
  const uint8_t lines[] = {0xFF, 0x81, 0xFF};
  vga.SetGlyph('x', lines);
  const auto glyph = vga.Glyph('x');
  EXPECT_EQ(glyph[0], 0xFF);
  EXPECT_EQ(glyph[1], 0x81);
  EXPECT_EQ(glyph[2], 0xFF);
  for (int line = 3; line < 16; ++line) EXPECT_EQ(glyph[line], 0);
}

}  // namespace
}  // namespace vorlane
