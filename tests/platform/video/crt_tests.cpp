#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/video/crt.h"
#include "platform/exit.h"
#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

// Records what the console layer hands to a display, and whether each change
// of the screen came as line output.
class FakeDisplay : public Display {
 public:
  void VideoChanged(bool line_output) override { (line_output ? line_changes : screen_changes)++; }
  bool InRetrace() override { return false; }
  void LineOutput(std::string_view cp437) override { lines += cp437; }
  void WaitRetrace() override {}
  void WaitFrame() override {}
  void ShowBeforeChange() override {}
  void Idle() override {}
  void Delay(unsigned milliseconds) override { delays.push_back(milliseconds); }
  void HostLine(HostStream, std::string_view utf8) override { host_lines += std::string(utf8) + "\n"; }
  bool DelayUnlessKey(unsigned milliseconds) override {
    delays.push_back(milliseconds);
    return false;
  }
  int WaitKey(int prompt_row) override {
    prompt_rows.push_back(prompt_row);
    if (keys.empty()) return -1;
    const int key = keys.front();
    keys.pop_front();
    return key;
  }
  void Release() override {}
  DisplayKind kind() const override { return DisplayKind::None; }
  void AddGlyphLookAlike(std::array<uint8_t, 16>, char32_t) override {}

  std::string lines, host_lines;
  std::vector<int> prompt_rows;
  int line_changes = 0, screen_changes = 0;
  std::vector<unsigned> delays;
  std::deque<int> keys;
};

class CrtTest : public ::testing::Test {
 protected:
  CrtTest() {
    bios.SetVideoMode(3);
    vga.SetListener(&display);
  }
  ~CrtTest() override { ClearBreak(); }

  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < 80; ++column) text += static_cast<char>(vga.TextByte((row * 80 + column) * 2));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  uint8_t Attribute(int row, int column) const { return vga.TextByte((row * 80 + column) * 2 + 1); }

  VideoHardware vga;
  VideoBios bios{vga, BiosFont()};
  FakeDisplay display;
  Crt crt{bios, display};
};

TEST_F(CrtTest, ControlBytesMoveTheCursorAndOthersAreGlyphs) {
  struct Case {
    std::string text;
    std::string row0, row1;
    int x, y;  // cursor after, 1-based
  };
  const std::vector<Case> cases = {
      {"abc", "abc", "", 4, 1},       {"ab\rc", "cb", "", 2, 1},
      {"ab\bc", "ac", "", 3, 1},      {"\b\bx", "x", "", 2, 1},
      {"ab\ncd", "ab", "  cd", 5, 2}, {"ab\r\ncd", "ab", "cd", 3, 2},
      {"a\ab", "ab", "", 3, 1},       {std::string("a\x1b\x00\xfe", 4), std::string("a\x1b\x00\xfe", 4), "", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bios.SetVideoMode(3);
    crt.Write(c.text);
    EXPECT_EQ(Row(0), c.row0);
    EXPECT_EQ(Row(1), c.row1);
    EXPECT_EQ(crt.WhereX(), c.x);
    EXPECT_EQ(crt.WhereY(), c.y);
  }
}

TEST_F(CrtTest, ALineLongerThanTheScreenWraps) {
  crt.Write(std::string(85, 'w'));
  EXPECT_EQ(Row(0), std::string(80, 'w'));
  EXPECT_EQ(Row(1), "wwwww");
  EXPECT_EQ(crt.WhereX(), 6);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST_F(CrtTest, ALineAtTheBottomScrollsTheScreenUpWithABlankRowInTheCurrentAttribute) {
  crt.WriteLine("first");
  crt.GotoXY(1, 25);
  crt.Write("bottom");
  crt.SetTextAttr(0x1E);
  crt.WriteLine(" end");
  EXPECT_EQ(Row(0), "") << "the first line scrolled away";
  EXPECT_EQ(Row(23), "bottom end");
  EXPECT_EQ(Attribute(23, 0), 0x07);
  EXPECT_EQ(Attribute(23, 7), 0x1E);
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Attribute(24, 0), 0x1E);
  EXPECT_EQ(Attribute(24, 79), 0x1E);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 25);

  crt.GotoXY(80, 25);
  crt.Write("xy");
  EXPECT_EQ(Row(23), std::string(79, ' ') + "x") << "wrapping on the last row scrolls too";
  EXPECT_EQ(Row(24), "y");
}

TEST_F(CrtTest, TheDisplayGetsTheSameBytesAsLineOutput) {
  crt.Write(std::string("a\x1b[2J\r\n\b\a", 9));
  crt.WriteLine("line");
  crt.WriteLine();
  EXPECT_EQ(display.lines, std::string("a\x1b[2J\r\n\b\a", 9) + "line\n\n");
  EXPECT_GT(display.line_changes, 0);
  EXPECT_EQ(display.screen_changes, 0) << "lines alone are no screen operation";

  crt.ClrScr();
  EXPECT_GT(display.screen_changes, 0);
  EXPECT_EQ(display.lines, std::string("a\x1b[2J\r\n\b\a", 9) + "line\n\n") << "a clear screen is no line";
}

TEST_F(CrtTest, ClearScreenUsesTheCurrentAttributeAndHomesTheCursor) {
  crt.Write("text");
  crt.TextColor(14);
  crt.TextBackground(1);
  crt.ClrScr();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Attribute(0, 0), 0x1E);
  EXPECT_EQ(Attribute(24, 79), 0x1E);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 1);
}

TEST_F(CrtTest, TextColourAndBackgroundMakeTheAttribute) {
  struct Case {
    uint8_t start, colour, background, attr;
  };
  for (const Case c : {Case{0x07, 14, 1, 0x1E}, Case{0x07, 14 + 128, 4, 0xCE}, Case{0xCE, 7, 0, 0x07},
                       Case{0xCE, 14 + 128, 2, 0xAE}, Case{0x1F, 0x3A, 9, 0x1A}}) {
    crt.SetTextAttr(c.start);
    crt.TextColor(c.colour);
    crt.TextBackground(c.background);
    EXPECT_EQ(crt.TextAttr(), c.attr) << int(c.colour) << "/" << int(c.background);
  }
}

TEST_F(CrtTest, StartUpTakesTheAttributeUnderTheCursorWithoutBlink) {
  vga.SetCursorPosition(3, 5);
  vga.SetTextByte((3 * 80 + 5) * 2 + 1, 0x9E);
  crt.StartUp();
  EXPECT_EQ(crt.NormAttr(), 0x1E);
  EXPECT_EQ(crt.TextAttr(), 0x1E);
  crt.Write("x");
  EXPECT_EQ(Attribute(3, 5), 0x1E);
  crt.TextColor(4);
  crt.NormVideo();
  EXPECT_EQ(crt.TextAttr(), 0x1E);
}

TEST_F(CrtTest, StartUpSwitchesGraphicsToTextModeAndLeavesTextModes) {
  struct Case {
    uint8_t mode, after;
  };
  for (const Case c : {Case{0x12, 3}, Case{0x13, 3}, Case{3, 3}, Case{7, 7}, Case{1, 1}}) {
    bios.SetVideoMode(c.mode);
    vga.SetTextByte(1, 0x07);
    crt.StartUp();
    EXPECT_EQ(bios.GetVideoMode(), c.after) << int(c.mode);
    EXPECT_EQ(crt.NormAttr(), 0x07);
  }
}

TEST_F(CrtTest, GraphicsModeLinesAreDrawnThroughTheBios) {
  bios.SetVideoMode(0x12);
  crt.SetTextAttr(0x0B);
  crt.Write("I");
  // The letter's stem in the first cell, in colour 11.
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t pixel = vga.Pixel(x, y);
      EXPECT_TRUE(pixel == 0 || pixel == 0x0B);
      lit += pixel != 0;
    }
  }
  EXPECT_GT(lit, 10);
  EXPECT_EQ(crt.WhereX(), 2);
  crt.GotoXY(1, 30);
  crt.WriteLine("x");
  EXPECT_EQ(crt.WhereY(), 30) << "mode 12h has 30 rows";
}

TEST_F(CrtTest, GotoXYIsOneBasedAndIgnoresPositionsOffTheScreen) {
  crt.GotoXY(10, 5);
  EXPECT_EQ(vga.CursorColumn(), 9);
  EXPECT_EQ(vga.CursorRow(), 4);
  crt.GotoXY(81, 5);
  crt.GotoXY(3, 0);
  EXPECT_EQ(crt.WhereX(), 10);
  EXPECT_EQ(crt.WhereY(), 5);
}

TEST_F(CrtTest, KeysAndDelaysComeFromTheDisplay) {
  display.keys = {'y'};
  EXPECT_EQ(crt.ReadKey(), 'y');
  EXPECT_EQ(crt.ReadKey(), -1);
  crt.Delay(250);
  EXPECT_EQ(display.delays, (std::vector<unsigned>{250}));
}

TEST_F(CrtTest, ABreakEndsTheRunAtTheNextConsoleCall) {
  for (int call = 0; call < 4; ++call) {
    RequestBreak();
    try {
      switch (call) {
        case 0:
          crt.Write("x");
          break;
        case 1:
          crt.WriteLine("x");
          break;
        case 2:
          crt.ReadKey();
          break;
        case 3:
          crt.Delay(1);
          break;
      }
      ADD_FAILURE() << "call " << call << " went on";
    } catch (const RunExit& exit) {
      EXPECT_EQ(exit.code, 255);
    }
  }
  EXPECT_TRUE(display.lines.empty());
}

}  // namespace
}  // namespace vorlane
