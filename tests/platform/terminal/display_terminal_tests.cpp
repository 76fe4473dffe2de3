// The terminal display as a terminal sees it: its output is fed into libvterm
// and the screen read back from there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "platform/ctrl_break.h"
#include "platform/terminal/display_terminal.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/cp437.h"
#include "platform/video/crt.h"
#include "support/vterm_screen.h"

namespace vorlane {
namespace {

using testing::VtermColour;
using testing::VtermScreen;

struct RigOptions {
  ColourDepth colours = ColourDepth::TrueColour;
  bool clears_with_background = true;
  int terminal_rows = 30, terminal_columns = 100;
  int in_fd = -1;
  bool listen = true;  // the display watches the hardware from the start
};

// The emulated PC in text mode 3, a terminal display with a clock of its own,
// and a libvterm terminal fed with what the display writes. The terminal
// takes `accepting` bytes more (all of them unless a test says otherwise).
class Rig {
 public:
  explicit Rig(RigOptions options = {}) : term(options.terminal_rows, options.terminal_columns) {
    bios.SetVideoMode(3);
    TerminalDisplayOptions display_options;
    display_options.sink = [this](std::string_view bytes) {
      const size_t taken = std::min(bytes.size(), accepting);
      output.append(bytes.substr(0, taken));
      accepting -= taken;
      if (taken > 0) ++writes;
      return taken;
    };
    display_options.profile.colours = options.colours;
    display_options.profile.clears_with_background = options.clears_with_background;
    display_options.rows = options.terminal_rows;
    display_options.columns = options.terminal_columns;
    display_options.in_fd = options.in_fd;
    display_options.now_ms = [this] { return now; };
    display_options.sleep_ms = [this](unsigned ms) {
      sleeps.push_back(ms);
      now += ms;
      if (accept_after_sleeps > 0 && --accept_after_sleeps == 0) accepting = std::numeric_limits<size_t>::max();
    };
    display = std::make_unique<TerminalDisplay>(vga, bios, display_options);
    if (options.listen) vga.SetListener(display.get());
  }
  ~Rig() {
    vga.SetListener(nullptr);
    ClearBreak();
  }

  // Cells written straight into text memory, as the program's windows are:
  // character, then attribute.
  void Put(int row, int column, std::string_view text, uint8_t attribute) {
    for (char c : text) {
      vga.SetTextByte((row * 80 + column) * 2, static_cast<uint8_t>(c));
      vga.SetTextByte((row * 80 + column) * 2 + 1, attribute);
      ++column;
    }
  }
  // The next retrace, when a frame is due; everything new fed to the terminal.
  std::string Frame() {
    now += 20;
    display->WaitRetrace();
    return Feed();
  }
  std::string Feed() {
    std::string fresh = output.substr(fed);
    fed = output.size();
    term.Feed(fresh);
    return fresh;
  }

  VideoHardware vga;
  VideoBios bios{vga, BiosFont()};
  uint64_t now = 1000;
  std::vector<unsigned> sleeps;
  std::string output;
  size_t fed = 0;
  size_t accepting = std::numeric_limits<size_t>::max();
  int accept_after_sleeps = 0;  // then the terminal reads again
  int writes = 0;
  std::unique_ptr<TerminalDisplay> display;
  VtermScreen term;
};

void ExpectRgb(const VtermColour& colour, int red, int green, int blue, const std::string& what) {
  EXPECT_FALSE(colour.indexed) << what;
  EXPECT_FALSE(colour.is_default) << what;
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{red, green, blue})) << what;
}

void ExpectIndex(const VtermColour& colour, int index, const std::string& what) {
  EXPECT_TRUE(colour.indexed) << what;
  EXPECT_EQ(colour.index, index) << what;
}

GlyphBits BiosGlyph(uint8_t code) {
  GlyphBits glyph;
  std::copy_n(BiosFont().begin() + code * 16, 16, glyph.begin());
  return glyph;
}

size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalDisplay, TextCellsShowTheirCharactersInTrueColour) {
  Rig rig;
  rig.Put(2, 3, "Hi\x01\x7F\xB2", 0x1E);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(2), "   Hi\u263A\u2302\u2593");
  ExpectRgb(rig.term.Foreground(2, 3), 255, 255, 85, "yellow");
  ExpectRgb(rig.term.Background(2, 3), 0, 0, 170, "blue");
  // Every cell is painted or cleared in its colour, none left in the
  // terminal's own.
  ExpectRgb(rig.term.Background(0, 0), 0, 0, 0, "black");
  ExpectRgb(rig.term.Background(24, 79), 0, 0, 0, "black");
}

TEST(TerminalDisplay, WithoutTrueColourTheNearestOf256IsUsed) {
  Rig rig({.colours = ColourDepth::Xterm256});
  rig.Put(2, 3, "Hi", 0x1E);
  rig.Put(3, 0, "x", 0x4F);
  rig.Frame();
  ExpectIndex(rig.term.Foreground(2, 3), 227, "#ffff5f for 255,255,85");
  ExpectIndex(rig.term.Background(2, 3), 19, "#0000af for 0,0,170");
  rig.Put(0, 0, "g", 0x07);
  rig.Frame();
  ExpectIndex(rig.term.Foreground(0, 0), 248, "grey #a8a8a8 for 170,170,170");
  ExpectIndex(rig.term.Background(0, 0), 16, "black");
  ExpectIndex(rig.term.Foreground(3, 0), 231, "white");
  ExpectIndex(rig.term.Background(3, 0), 124, "#af0000 for 170,0,0");
}

TEST(TerminalDisplay, Bit7BlinksWhenBlinkIsSelectedAndBrightensTheBackgroundOtherwise) {
  Rig rig;
  rig.Put(11, 26, "And now...", 0xCE);
  rig.Frame();
  EXPECT_TRUE(rig.term.Blink(11, 26));
  EXPECT_FALSE(rig.term.Blink(11, 25));
  ExpectRgb(rig.term.Background(11, 26), 170, 0, 0, "red under blinking text");
  ExpectRgb(rig.term.Foreground(11, 26), 255, 255, 85, "yellow");

  rig.bios.SelectBlink(false);
  rig.Frame();
  EXPECT_FALSE(rig.term.Blink(11, 26));
  ExpectRgb(rig.term.Background(11, 26), 255, 85, 85, "light red");
}

TEST(TerminalDisplay, TheCursorFollowsTheEmulatedShapeAndPosition) {
  Rig rig;
  rig.bios.SetCursorPosition(0, 5, 10);
  rig.Frame();
  EXPECT_TRUE(rig.term.CursorVisible());
  EXPECT_EQ(rig.term.CursorRow(), 5);
  EXPECT_EQ(rig.term.CursorColumn(), 10);
  EXPECT_EQ(rig.term.CursorShape(), VtermScreen::kUnderlineCursor);

  rig.bios.SetCursorShape(0x26, 7);  // how the program hides it
  rig.Frame();
  EXPECT_FALSE(rig.term.CursorVisible());

  rig.bios.SetCursorPosition(0, 7, 0);
  rig.bios.SetCursorShape(5, 6);  // and shows it again
  rig.Put(7, 0, "ab", 0x07);
  rig.Frame();
  EXPECT_TRUE(rig.term.CursorVisible());
  EXPECT_EQ(rig.term.CursorRow(), 7);
  EXPECT_EQ(rig.term.CursorColumn(), 0);

  rig.bios.SetCursorShape(0, 15);
  rig.Frame();
  EXPECT_EQ(rig.term.CursorShape(), VtermScreen::kBlockCursor);
}

TEST(TerminalDisplay, AnEscapeByteOnTheScreenReachesTheTerminalOnlyAsAGlyph) {
  Rig rig;
  rig.Put(1, 0, "stays", 0x07);
  rig.bios.SetCursorPosition(0, 1, 5);
  rig.Frame();
  const std::string hostile =
      "\x1b[2J\x1b[H\x1b]2;owned\x07\x1b[31mred\x1b"
      "c\x9b"
      "5n";
  rig.Put(0, 0, hostile, 0x07);
  const std::string frame = rig.Frame();

  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b]"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b"
                       "c"),
            std::string::npos);
  EXPECT_EQ(frame.find('\x07'), std::string::npos);
  EXPECT_EQ(frame.find('\x9b'), std::string::npos) << "no raw C1 byte either";
  EXPECT_EQ(rig.term.RowText(0), "\u2190[2J\u2190[H\u2190]2;owned\u2022\u2190[31mred\u2190c\u00A25n");
  EXPECT_EQ(rig.term.RowText(1), "stays");
  ExpectRgb(rig.term.Foreground(0, 20), 170, 170, 170, "no colour change from the text");
  EXPECT_EQ(rig.term.Bells(), 0);
  EXPECT_EQ(rig.term.CursorRow(), 1);
  EXPECT_EQ(rig.term.CursorColumn(), 5);
}

TEST(TerminalDisplay, PartialBlockGlyphsShowAsEighthBlocks) {
  Rig rig;
  const uint8_t masks[8] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
  for (uint8_t k = 1; k <= 7; ++k) {
    const std::vector<uint8_t> glyph(16, masks[k]);
    rig.bios.LoadUserGlyphs(glyph, 1, k, 16, 0);
  }
  rig.Put(14, 35, "\xDB\xDB\x01\x02\x03\x04\x05\x06\x07", 0x09);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(14), std::string(35, ' ') + "\u2588\u2588\u258F\u258E\u258D\u258C\u258B\u258A\u2589");

  rig.bios.SetVideoMode(3);  // the BIOS font again
  rig.Put(14, 35, "\x01\x02", 0x09);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(14), std::string(35, ' ') + "\u263A\u263B");
}

TEST(TerminalDisplay, TheProgramsOwnGlyphsShowAsTheirLookAlikes) {
  Rig rig;
  const GlyphBits stripes = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88,
                             0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
  rig.bios.LoadUserGlyphs(stripes, 1, 0xE2, 16, 0);
  rig.Put(1, 0, "\xE2\xE2", 0x19);
  rig.Frame();
  EXPECT_NE(rig.term.Character(1, 0), U'\u2571');

  // Registered after the glyph was loaded: the next frame shows it.
  rig.display->AddGlyphLookAlike(stripes, U'\u2571');
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(1), "\u2571\u2571");
}

TEST(TerminalDisplay, GraphicsModeCellsAreCharactersOrHalfBlocks) {
  Rig rig;
  rig.bios.SetVideoMode(0x12);
  rig.bios.SetCursorPosition(0, 6, 19);
  rig.bios.WriteCharAttr('P', 0x39, 1);
  // Cell row 9, column 5: upper half a check of colours 4 and 2, lower half
  // colour 1; column 6: one lone pixel, no character's shape.
  for (int line = 0; line < 16; ++line) {
    const size_t offset = static_cast<size_t>(9 * 16 + line) * 80;
    rig.vga.SetPlaneByte(2, offset + 5, line < 8 ? 0xAA : 0x00);
    rig.vga.SetPlaneByte(1, offset + 5, line < 8 ? 0x55 : 0x00);
    rig.vga.SetPlaneByte(0, offset + 5, line < 8 ? 0x00 : 0xFF);
  }
  rig.vga.SetPlaneByte(3, static_cast<size_t>(9 * 16 + 4) * 80 + 6, 0x10);
  rig.Frame();

  EXPECT_EQ(rig.term.Character(6, 19), U'P');
  ExpectRgb(rig.term.Foreground(6, 19), 85, 85, 255, "colour 9");
  ExpectRgb(rig.term.Background(6, 19), 0, 0, 0, "black");
  EXPECT_EQ(rig.term.Character(9, 5), U'\u2580');
  ExpectRgb(rig.term.Foreground(9, 5), 85, 85, 0, "mean of red and green");
  ExpectRgb(rig.term.Background(9, 5), 0, 0, 170, "blue");
  EXPECT_EQ(rig.term.Character(9, 6), U'\u2580');
  EXPECT_EQ(rig.term.Character(29, 79), U' ');
  ExpectRgb(rig.term.Background(29, 79), 0, 0, 0, "thirty rows");
  EXPECT_FALSE(rig.term.CursorVisible()) << "no cursor in graphics";

  // The same character over a picture that is not plain: still P, since
  // the cell holds P in one colour over another.
  rig.bios.ScrollUp(0, 0x04, 6, 20, 6, 20);
  rig.bios.SetCursorPosition(0, 6, 20);
  rig.bios.WriteCharAttr('P', 0x8F, 1);  // XOR 15 over red
  rig.Frame();
  EXPECT_EQ(rig.term.Character(6, 20), U'P');
  ExpectRgb(rig.term.Foreground(6, 20), 85, 255, 255, "4 XOR 15 is 11");
  ExpectRgb(rig.term.Background(6, 20), 170, 0, 0, "red");
}

TEST(TerminalDisplay, SixteenColoursAreThePcsOwnAndNoColourKeepsIntensityAndReverse) {
  {
    Rig rig({.colours = ColourDepth::Ansi16});
    rig.Put(0, 0, "y", 0x1E);
    rig.Put(0, 1, "g", 0x17);
    const std::string frame = rig.Frame();
    ExpectIndex(rig.term.Foreground(0, 0), 11, "bright yellow, SGR 93");
    ExpectIndex(rig.term.Background(0, 0), 4, "blue, SGR 44");
    ExpectIndex(rig.term.Foreground(0, 1), 7, "light grey");
    // The Linux console makes 90-97 bold; only 22 ends it.
    EXPECT_NE(frame.find("22;37"), std::string::npos) << frame;
  }
  Rig rig({.colours = ColourDepth::None});
  rig.Put(1, 0, "bright", 0x1F);
  rig.Put(2, 0, "bar", 0x70);
  rig.Put(3, 0, "grey", 0x07);
  rig.Put(4, 0, "hidden", 0x11);
  const std::string frame = rig.Frame();
  EXPECT_EQ(frame.find("38;"), std::string::npos) << "no colour";
  EXPECT_EQ(frame.find("48;"), std::string::npos) << "no colour";
  EXPECT_TRUE(rig.term.Bold(1, 0)) << "white on blue: bold";
  EXPECT_FALSE(rig.term.Reverse(1, 0));
  EXPECT_TRUE(rig.term.Reverse(2, 0)) << "black on grey: reverse video";
  EXPECT_FALSE(rig.term.Bold(3, 0));
  EXPECT_FALSE(rig.term.Reverse(3, 0));
  EXPECT_EQ(rig.term.RowText(3), "grey");
  EXPECT_EQ(rig.term.RowText(4), "") << "text in its background colour cannot be seen";
  EXPECT_TRUE(rig.term.Foreground(1, 0).is_default);
  EXPECT_TRUE(rig.term.Background(2, 0).is_default);
}

TEST(TerminalDisplay, AFrameCarriesOnlyWhatChanged) {
  Rig rig({.listen = false});
  for (int row = 0; row < 25; ++row) rig.Put(row, 0, std::string(80, static_cast<char>('A' + row)), 0x17);
  rig.vga.SetListener(rig.display.get());
  rig.bios.SetCursorShape(0x26, 7);  // takes the terminal over
  const std::string full = rig.Frame();
  rig.Put(12, 40, "#", 0x1E);
  const std::string one_cell = rig.Frame();
  rig.Put(3, 10, "a", 0x17);
  rig.Put(20, 5, "b", 0x17);
  const std::string two_places = rig.Frame();
  const std::string nothing = rig.Frame();

  EXPECT_EQ(rig.term.Character(12, 40), U'#');
  EXPECT_EQ(rig.term.Character(12, 41), U'M');
  ExpectRgb(rig.term.Background(24, 79), 0, 0, 170, "blue");
  EXPECT_LE(one_cell.size(), 30u) << "a position, a 24-bit colour, one letter: " << one_cell;
  EXPECT_EQ(one_cell.find("\x1b[?2026"), std::string::npos) << "one run cannot be seen half drawn";
  EXPECT_EQ(two_places.rfind("\x1b[?2026h", 0), 0u) << "a frame of two places is synchronized output";
  EXPECT_TRUE(two_places.ends_with("\x1b[?2026l"));
  EXPECT_EQ(Count(two_places, "\x1b[0;"), 0u) << "the pen goes on from the last frame";
  EXPECT_EQ(nothing, "") << "no change, no output";
  // One colour change for the whole screen, one position per row.
  EXPECT_LT(full.size(), 2000u + 25 * 8 + 100);
}

TEST(TerminalDisplay, TheFirstFrameClearsToTheCommonBackground) {
  for (const bool clears_with_background : {true, false}) {
    Rig rig({.clears_with_background = clears_with_background});
    for (int row = 0; row < 25; ++row) rig.Put(row, 0, std::string(80, ' '), 0x1F);  // blue, every cell
    rig.Put(2, 3, "Hi", 0x1E);
    const std::string frame = rig.Frame();
    EXPECT_EQ(rig.term.RowText(2), "   Hi");
    ExpectRgb(rig.term.Background(24, 79), 0, 0, 170, "blue, cleared or painted");
    ExpectRgb(rig.term.Background(2, 3), 0, 0, 170, "blue");
    if (clears_with_background) {
      EXPECT_LT(frame.size(), 150u) << "resets, a clear in blue and two cells";
    } else {
      EXPECT_GT(frame.size(), 2000u) << "every cell painted: the terminal clears to its own colours";
    }
  }
}

TEST(TerminalDisplay, EveryRunOfCellsStartsAtAnAbsolutePosition) {
  Rig rig;
  rig.Put(0, 0, "x", 0x07);
  rig.Frame();
  rig.Put(5, 10, "\xCD\xCD", 0x07);  // box drawing: drawn wide by some terminals
  rig.Put(5, 40, "cd", 0x07);
  rig.Put(6, 0, "e", 0x07);
  rig.Put(7, 0, "x y", 0x07);
  const std::string frame = rig.Frame();
  EXPECT_EQ(rig.term.RowText(5), std::string(10, ' ') + "\u2550\u2550" + std::string(28, ' ') + "cd");
  for (const char motion : {'A', 'B', 'C', 'D'}) {
    for (size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
      size_t end = at + 2;
      while (end < frame.size() && (std::isdigit(static_cast<unsigned char>(frame[end])) || frame[end] == ';')) ++end;
      EXPECT_NE(frame[end], motion) << "no relative cursor motion: " << frame.substr(at, end - at + 1);
    }
  }
  EXPECT_NE(frame.find("\x1b[6;11H"), std::string::npos) << "the row's first run";
  EXPECT_NE(frame.find("\x1b[41G"), std::string::npos) << "the next run on the same row";
  EXPECT_NE(frame.find("x y"), std::string::npos) << "a one-cell gap is cheaper sent again";
}

TEST(TerminalDisplay, TakeOverResetsWhatAnotherProgramLeftSet) {
  Rig rig;
  // Scroll margins, origin mode, insert mode, the line-drawing set as G0.
  rig.term.Feed("\x1b[5;10r\x1b[?6h\x1b[4h\x1b(0");
  rig.Put(20, 0, "qx", 0x07);
  rig.Put(20, 0, "qx", 0x07);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(20), "qx");
  EXPECT_EQ(rig.term.RowText(0), "");
  rig.display->Release();
  EXPECT_NE(rig.Feed().find("\x1b[?7h"), std::string::npos) << "autowrap as it was";
}

TEST(TerminalDisplay, AChangeIsShownBeforeTheProgramGoesQuiet) {
  Rig rig;
  rig.Put(0, 0, "x", 0x07);
  rig.Frame();
  const int writes = rig.writes;

  rig.now += 100;
  rig.Put(10, 0, "Reading FILES.LST ...", 0x1E);
  EXPECT_EQ(rig.Feed(), "") << "a burst of changes draws at the next pause";
  // The program works: DOS calls, no video call, no retrace, no delay.
  for (int call = 0; call < 5; ++call) {
    rig.now += 1;
    rig.display->Idle();
  }
  rig.Feed();
  EXPECT_EQ(rig.term.RowText(10), "Reading FILES.LST ...");
  ExpectRgb(rig.term.Foreground(10, 0), 255, 255, 85, "in its own colour");
  EXPECT_EQ(rig.writes, writes + 1) << "text and colour in one frame";

  // One cell, character then attribute: one frame.
  rig.now += 100;
  rig.Put(11, 0, "R", 0x1C);
  rig.display->Idle();
  rig.Feed();
  EXPECT_EQ(rig.writes, writes + 2);
  ExpectRgb(rig.term.Foreground(11, 0), 255, 85, 85, "light red");

  // A long stream of changes with no pause at all still shows a frame now
  // and then (here, with the clock running fast, every few periods).
  for (int i = 0; i < 200; ++i) {
    rig.now += 1;
    rig.Put(12, i % 80, std::string(1, static_cast<char>('a' + i % 26)), 0x07);
  }
  EXPECT_GE(rig.writes, writes + 2 + 5);
}

TEST(TerminalDisplay, ATerminalThatDoesNotReadGetsTheLatestScreenWhenItDoes) {
  Rig rig;
  rig.Put(0, 0, "\x80", 0x07);
  rig.Frame();
  rig.accepting = 0;
  for (uint8_t code = 0x81; code <= 0x89; ++code) {
    rig.Put(0, 0, std::string(1, static_cast<char>(code)), 0x07);
    EXPECT_EQ(rig.Frame(), "");
  }
  EXPECT_TRUE(rig.sleeps.empty()) << "nothing waited for the terminal";

  rig.accepting = std::numeric_limits<size_t>::max();
  const std::string sent = rig.Frame();
  std::string first, last;
  AppendUtf8(first, Cp437ToUnicode(0x81));
  AppendUtf8(last, Cp437ToUnicode(0x89));
  EXPECT_NE(sent.find(first), std::string::npos) << "the frame the terminal had not taken";
  EXPECT_NE(sent.find(last), std::string::npos) << "then the screen as it is";
  for (uint8_t code = 0x82; code <= 0x88; ++code) {
    std::string between;
    AppendUtf8(between, Cp437ToUnicode(code));
    EXPECT_EQ(sent.find(between), std::string::npos) << "no frame in between: " << int(code);
  }
  EXPECT_EQ(rig.term.Character(0, 0), Cp437ToUnicode(0x89));
}

TEST(TerminalDisplay, TheEndWaitsForTheTerminalUnlessABreakEndsTheRun) {
  {
    // A normal end: the last screen reaches the terminal, however long it
    // takes the terminal to read again.
    Rig rig;
    rig.Put(0, 0, "a", 0x07);
    rig.Frame();
    rig.accepting = 0;
    rig.accept_after_sleeps = 200;
    rig.Put(0, 0, "z", 0x07);
    rig.Frame();
    const uint64_t start = rig.now;
    rig.display->Release();
    rig.Feed();
    EXPECT_GE(rig.now - start, 1000u);
    EXPECT_EQ(rig.term.Character(0, 0), U'z');
    EXPECT_TRUE(rig.term.CursorVisible());
  }
  // A break: the end does not wait for a terminal that does not read.
  Rig rig;
  rig.Put(0, 0, "a", 0x07);
  rig.Frame();
  rig.accepting = 0;
  rig.Put(0, 0, "z", 0x07);
  rig.Frame();
  RequestBreak();
  const uint64_t start = rig.now;
  rig.display->Release();
  EXPECT_LE(rig.now - start, 300u);
}

TEST(TerminalDisplay, BlanksAreComparedByWhatTheyShow) {
  Rig rig({.colours = ColourDepth::Xterm256});
  rig.Put(0, 0, "grey text", 0x07);
  rig.Frame();
  // A fade step whose grey still maps to xterm's 248 is no change.
  rig.vga.SetDac(7, DacColour{41, 41, 41});
  EXPECT_EQ(rig.Frame(), "");
  rig.vga.SetDac(7, DacColour{38, 38, 38});
  EXPECT_NE(rig.Frame(), "");
  EXPECT_NE(rig.term.Foreground(0, 0).index, 248) << "one step darker";
  // A blank's foreground colour shows nowhere.
  rig.Put(0, 4, " ", 0x0E);
  EXPECT_EQ(rig.Frame(), "");
}

TEST(TerminalDisplay, ASmallerTerminalShowsTheRowsAtTheCursorAndSaysSo) {
  Rig rig({.terminal_rows = 20, .terminal_columns = 60});
  for (int row = 0; row < 25; ++row) rig.Put(row, 0, std::string(80, static_cast<char>('a' + row)), 0x07);
  rig.bios.SetCursorPosition(0, 22, 5);
  rig.Frame();
  // 19 rows fit above the notice; they end with the cursor's row 22.
  EXPECT_EQ(rig.term.RowText(0), std::string(60, 'e'));
  EXPECT_EQ(rig.term.RowText(18), std::string(60, 'w'));
  EXPECT_EQ(rig.term.RowText(19), "Terminal smaller than screen 80x25: rows 5-23, columns 1-60");
  EXPECT_TRUE(rig.term.Reverse(19, 0));
  EXPECT_TRUE(rig.term.CursorVisible());
  EXPECT_EQ(rig.term.CursorRow(), 18);
  EXPECT_EQ(rig.term.CursorColumn(), 5);

  rig.bios.SetCursorPosition(0, 2, 0);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(0), std::string(60, 'a')) << "the top again";
  EXPECT_EQ(rig.term.RowText(19), "Terminal smaller than screen 80x25: rows 1-19, columns 1-60");

  rig.display->Release();
  rig.Feed();
  EXPECT_EQ(rig.term.RowText(19), "") << "the notice goes at the end";
  EXPECT_EQ(rig.term.CursorRow(), 2);
}

TEST(TerminalDisplay, AfterTheEndTheShellPromptComesBelowTheLastConsoleLine) {
  for (const int rows : {24, 20}) {
    Rig rig({.terminal_rows = rows, .terminal_columns = 80});
    Crt crt(rig.bios, *rig.display);
    crt.StartUp();
    crt.ClrScr();
    rig.Put(21, 0, "INIT.SRV not found", 0x0F);
    rig.Put(22, 0, "[Any key to continue]", 0x07);
    rig.bios.SetCursorPosition(0, 22, 20);  // where the prompt's last letter went
    rig.Frame();
    int prompt_row = -1;
    for (int row = 0; row < rows; ++row) {
      if (rig.term.RowText(row) == "[Any key to continue]") prompt_row = row;
    }
    EXPECT_GE(prompt_row, 0) << rows << " rows: the key prompt is in view";

    crt.WriteLine();
    crt.WriteLine("Run-Time Error 1: Invalid function number.");
    rig.display->Release();
    rig.Feed();
    int report_row = -1;
    for (int row = 0; row < rows; ++row) {
      if (rig.term.RowText(row) == "Run-Time Error 1: Invalid function number.") report_row = row;
    }
    ASSERT_GE(report_row, 0) << rows << " rows";
    EXPECT_GT(rig.term.CursorRow(), report_row);
    rig.term.Feed("$ ");
    EXPECT_EQ(rig.term.RowText(report_row), "Run-Time Error 1: Invalid function number.") << rows << " rows";
  }
}

TEST(TerminalDisplay, FramesComeAtMostEvery16Milliseconds) {
  Rig rig;
  rig.Put(0, 0, "1", 0x07);
  rig.display->WaitRetrace();
  EXPECT_NE(rig.Feed(), "") << "the first frame at once";
  EXPECT_FALSE(rig.display->InRetrace());

  rig.now += 5;
  rig.Put(0, 1, "2", 0x07);
  rig.display->WaitRetrace();
  EXPECT_EQ(rig.Feed(), "") << "too early for the next frame";
  EXPECT_EQ(rig.vga.In(0x3DA) & 0x08, 0);

  rig.now += 11;
  EXPECT_TRUE(rig.display->InRetrace());
  EXPECT_EQ(rig.vga.In(0x3DA) & 0x08, 0x08);
  rig.display->WaitRetrace();
  EXPECT_NE(rig.Feed(), "");
  EXPECT_EQ(rig.term.RowText(0), "12");
  EXPECT_FALSE(rig.display->InRetrace());
  EXPECT_TRUE(rig.sleeps.empty()) << "nothing waits for a frame";
}

TEST(TerminalDisplay, DelaysSleepInStepsThatLookForABreakAndShowTheFrameWhenDue) {
  Rig rig;
  rig.Put(0, 0, "x", 0x07);
  rig.Frame();
  rig.Put(0, 1, "y", 0x07);
  rig.display->Delay(120);
  EXPECT_EQ(rig.sleeps, (std::vector<unsigned>{16, 50, 50, 4}));
  rig.Feed();
  EXPECT_EQ(rig.term.RowText(0), "xy") << "the frame came when it was due";

  RequestBreak();
  try {
    rig.display->Delay(1000);
    ADD_FAILURE() << "the delay went on";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
}

TEST(TerminalDisplay, KeyWaitsShowTheScreenAndTakeOneWholeKey) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string keys = "q\x1b[A\x1b[15~\xC3\xA4z\x03";
  ASSERT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(fds[1]);
  Rig rig({.in_fd = fds[0]});
  rig.Put(21, 0, "INIT.SRV not found", 0x0F);
  rig.Feed();
  rig.Put(23, 0, "[Any key to continue]", 0x07);
  EXPECT_EQ(rig.display->WaitKey(), 'q');
  rig.Feed();
  EXPECT_EQ(rig.term.RowText(23), "[Any key to continue]");
  EXPECT_EQ(rig.display->WaitKey(), 0x1B) << "Up";
  EXPECT_EQ(rig.display->WaitKey(), 0x1B) << "F5";
  EXPECT_EQ(rig.display->WaitKey(), 0xC3) << "a letter of two bytes";
  EXPECT_EQ(rig.display->WaitKey(), 'z');
  try {
    rig.display->WaitKey();
    ADD_FAILURE() << "Ctrl-C went through as a key";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  ClearBreak();
  EXPECT_EQ(rig.display->WaitKey(), -1) << "end of input";
  close(fds[0]);
}

TEST(TerminalDisplay, AGraphicsFrameRedrawsOnlyTheCellsThatChanged) {
  Rig rig;
  rig.bios.SetVideoMode(0x12);
  uint32_t seed = 12;
  for (size_t offset = 0; offset < 80 * 480; ++offset) {
    for (int plane = 0; plane < 4; ++plane) {
      seed = seed * 1664525u + 1013904223u;
      rig.vga.SetPlaneByte(plane, offset, static_cast<uint8_t>(seed >> 24));
    }
  }
  rig.Frame();
  const size_t offset = static_cast<size_t>(12 * 16 + 5) * 80 + 40;
  for (int plane = 0; plane < 4; ++plane) rig.vga.SetPlaneByte(plane, offset, 0xFF);  // eight white pixels
  const std::string one_cell = rig.Frame();
  EXPECT_EQ(Count(one_cell, "H"), 1u) << "one cell, one position: " << one_cell;
  EXPECT_NE(one_cell.find("\x1b[13;41H"), std::string::npos) << one_cell;

  // A palette change recolours the cells from what they hold.
  rig.bios.SetVideoMode(0x12);
  for (int line = 0; line < 16; ++line) rig.vga.SetPlaneByte(0, static_cast<size_t>(9 * 16 + line) * 80 + 5, 0xFF);
  rig.Frame();
  ExpectRgb(rig.term.Background(9, 5), 0, 0, 170, "colour 1");
  rig.vga.SetDac(1, DacColour{63, 0, 0});
  rig.Frame();
  ExpectRgb(rig.term.Background(9, 5), 255, 0, 0, "DAC entry 1 is red now");
}

TEST(DisplayGlyphLook, DecidesTheCharacterOfAGlyph) {
  GlyphLook look(BiosFont());
  GlyphBits one_off = BiosGlyph('C');
  one_off[5] ^= 0x01;
  struct Case {
    uint8_t code;
    GlyphBits glyph;
    char32_t shown;
  };
  const std::vector<Case> cases = {
      {'A', BiosGlyph('A'), U'A'},
      {0x01, BiosGlyph(0x01), U'\u263A'},
      {0x03, GlyphBits{0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0},
       U'\u258D'},
      {'x', BiosGlyph('B'), U'B'},
      {0x05, BiosGlyph(0xDB), U'\u2588'},
      {0x07, GlyphBits{}, U' '},
      {'z', one_off, U'C'},
  };
  for (const Case& c : cases) EXPECT_EQ(look.CharacterFor(c.code, c.glyph), c.shown) << "code " << int(c.code);
}

TEST(DisplayGlyphLook, ALetterOfAnotherFontStyleKeepsItsCharacter) {
  GlyphLook look(BiosFont());
  auto restyled = [](uint8_t code, auto change) {
    GlyphBits glyph = BiosGlyph(code);
    change(glyph);
    return glyph;
  };
  auto one_pixel_right = [](GlyphBits& g) {
    for (auto& line : g) line >>= 1;
  };
  auto one_line_down = [](GlyphBits& g) { std::rotate(g.rbegin(), g.rbegin() + 1, g.rend()); };
  auto bold = [](GlyphBits& g) {
    for (auto& line : g) line |= line >> 1;
  };
  // Plain pixel counting would take the first two for n and ].
  EXPECT_EQ(look.CharacterFor('a', restyled('a', one_pixel_right)), U'a');
  EXPECT_EQ(look.CharacterFor('l', restyled('l', one_pixel_right)), U'l');
  EXPECT_EQ(look.CharacterFor('g', restyled('g', one_line_down)), U'g');
  EXPECT_EQ(look.CharacterFor('m', restyled('m', bold)), U'm');
  EXPECT_EQ(look.CharacterFor(0xC9, restyled(0xC9, one_pixel_right)), U'\u2554');
}

TEST(DisplayGlyphLook, ACachedDecisionFollowsTheGlyph) {
  GlyphLook look(BiosFont());
  EXPECT_EQ(look.CharacterFor('A', BiosGlyph('A')), U'A');
  EXPECT_EQ(look.CharacterFor('A', BiosGlyph('Q')), U'Q');
  EXPECT_EQ(look.CharacterFor('A', BiosGlyph('A')), U'A');
}

TEST(DisplayColour, NearestXterm256) {
  struct Case {
    Rgb rgb;
    int index;
  };
  for (const Case c :
       {Case{{0, 0, 0}, 16}, Case{{255, 255, 255}, 231}, Case{{0, 0, 170}, 19}, Case{{170, 85, 0}, 130},
        Case{{85, 85, 85}, 240}, Case{{128, 128, 128}, 244}, Case{{85, 255, 85}, 83}, Case{{255, 0, 0}, 196}}) {
    EXPECT_EQ(NearestXterm256(c.rgb), c.index) << int(c.rgb.red) << "," << int(c.rgb.green) << "," << int(c.rgb.blue);
  }
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

// The closing show's delays: a key press ends one early (and is taken), no
// key lets it run its time, input at its end never spins the wait.
TEST(TerminalDisplay, AKeyCutsADelayShortThatAsksForIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "\x1b[Ax", 4), 4);
  Rig rig({.in_fd = fds[0]});
  const uint64_t start = rig.now;
  EXPECT_TRUE(rig.display->DelayUnlessKey(4000)) << "Up";
  EXPECT_TRUE(rig.display->DelayUnlessKey(4000)) << "then x: Up was one key";
  EXPECT_EQ(rig.now, start) << "no time of the fake clock passed";
  close(fds[1]);
  EXPECT_FALSE(rig.display->DelayUnlessKey(200)) << "the end of input is no key";
  EXPECT_GE(rig.now, start + 200);
  rig.display->Delay(100);
  close(fds[0]);
  Rig without_keys;
  EXPECT_FALSE(without_keys.display->DelayUnlessKey(300));
  EXPECT_GE(without_keys.now, uint64_t{1300});
}

// Host lines wait for the release, which leaves the last screen standing:
// then they come below it, in their order; after it, at once.
TEST(TerminalDisplay, HostLinesComeAfterTheLastScreen) {
  Rig rig;
  rig.Put(0, 0, "screen", 0x07);
  rig.Frame();
  rig.display->HostLine(HostStream::Out, "vorlane: file list written to C:\\LIST.TXT (/srv/LIST.TXT)");
  EXPECT_EQ(rig.output.find("vorlane: file list"), std::string::npos) << "not while the screen is up";
  rig.display->Release();
  const size_t line = rig.output.find("vorlane: file list written to C:\\LIST.TXT (/srv/LIST.TXT)\n");
  ASSERT_NE(line, std::string::npos);
  EXPECT_LT(rig.output.rfind("\x1b[?25h"), line) << "after the farewell";
  rig.display->HostLine(HostStream::Out, "later");
  EXPECT_TRUE(rig.output.ends_with("later\n"));
}

// An end by a break (the middle of the closing show): the cursor goes to the
// line below the screen, wherever the emulated one was.
TEST(TerminalDisplay, AnEndByABreakLeavesTheCursorBelowTheScreen) {
  Rig rig({.terminal_rows = 40});
  rig.Put(11, 26, "And now...", 0xCE);
  rig.vga.SetCursorPosition(11, 26);
  rig.Frame();
  RequestBreak();
  try {
    CheckBreak();
  } catch (const RunExit&) {
  }
  rig.display->Release();
  rig.Feed();
  EXPECT_EQ(rig.term.CursorRow(), 25) << "the row after the screen's 25";
  EXPECT_EQ(rig.term.CursorColumn(), 0);
}

}  // namespace
}  // namespace vorlane
