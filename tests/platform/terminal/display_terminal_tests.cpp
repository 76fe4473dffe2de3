// The terminal display as a terminal sees it: its output is fed into libvterm
// and the screen read back from there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/cp437.h"
#include "platform/video/crt.h"
#include "platform/terminal/display_terminal.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/terminal/terminal_colour.h"
#include "support/pseudo_terminal.h"
#include "support/vterm_screen.h"

namespace vorlane {
namespace {

using testing::PseudoTerminal;

using testing::VtermColour;
using testing::VtermScreen;

struct RigOptions {
  bool true_colour = true;
  int terminal_rows = 30, terminal_columns = 100;
  int in_fd = -1;
  bool listen = true;  // the display watches the hardware from the start
};

// The emulated PC in text mode 3, a terminal display with a clock of its own,
// and a libvterm terminal fed with what the display writes.
class Rig {
 public:
  explicit Rig(RigOptions options = {}) : term(options.terminal_rows, options.terminal_columns) {
    bios.SetVideoMode(3);
    TerminalDisplayOptions display_options;
    display_options.sink = [this](std::string_view bytes) { output.append(bytes); };
    display_options.true_colour = options.true_colour;
    display_options.rows = options.terminal_rows;
    display_options.columns = options.terminal_columns;
    display_options.in_fd = options.in_fd;
    display_options.now_ms = [this] { return now; };
    display_options.sleep_ms = [this](unsigned ms) {
      sleeps.push_back(ms);
      now += ms;
    };
    display = std::make_unique<TerminalDisplay>(vga, bios, display_options);
    if (options.listen) vga.SetListener(display.get());
  }
  ~Rig() {
    vga.SetListener(nullptr);
    ClearBreak();
  }

  // Cells written straight into text memory, as the program's windows are.
  void Put(int row, int column, std::string_view text, uint8_t attribute) {
    for (char c : text) {
      vga.SetTextByte((row * 80 + column) * 2, static_cast<uint8_t>(c));
      vga.SetTextByte((row * 80 + column) * 2 + 1, attribute);
      ++column;
    }
  }
  // A forced present (a zero delay), then everything new fed to the terminal.
  std::string Frame() {
    display->Delay(0);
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
  std::unique_ptr<TerminalDisplay> display;
  VtermScreen term;
};

void ExpectRgb(const VtermColour& colour, int red, int green, int blue, const std::string& what) {
  EXPECT_FALSE(colour.indexed) << what;
  EXPECT_FALSE(colour.is_default) << what;
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), (std::vector<int>{red, green, blue}))
      << what;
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

TEST(TerminalDisplay, TextCellsShowTheirCharactersInTrueColour) {
  Rig rig;
  rig.Put(2, 3, "Hi\x01\x7F\xB2", 0x1E);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(2), "   Hi\u263A\u2302\u2593");
  ExpectRgb(rig.term.Foreground(2, 3), 255, 255, 85, "yellow");
  ExpectRgb(rig.term.Background(2, 3), 0, 0, 170, "blue");
  // Every cell is painted, none left in the terminal's own colours.
  ExpectRgb(rig.term.Foreground(0, 0), 170, 170, 170, "light grey");
  ExpectRgb(rig.term.Background(0, 0), 0, 0, 0, "black");
  ExpectRgb(rig.term.Background(24, 79), 0, 0, 0, "black");
  EXPECT_TRUE(rig.term.Background(25, 0).is_default) << "nothing below the emulated screen";
  EXPECT_TRUE(rig.term.Background(0, 80).is_default) << "nothing right of it";
}

TEST(TerminalDisplay, WithoutTrueColourTheNearestOf256IsUsed) {
  Rig rig({.true_colour = false});
  rig.Put(2, 3, "Hi", 0x1E);
  rig.Put(3, 0, "x", 0x4F);
  rig.Frame();
  ExpectIndex(rig.term.Foreground(2, 3), 227, "#ffff5f for 255,255,85");
  ExpectIndex(rig.term.Background(2, 3), 19, "#0000af for 0,0,170");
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
  EXPECT_EQ(rig.term.RowText(14),
            std::string(35, ' ') + "\u2588\u2588\u258F\u258E\u258D\u258C\u258B\u258A\u2589");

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

TEST(TerminalDisplay, AFrameCarriesOnlyWhatChanged) {
  Rig rig({.listen = false});
  for (int row = 0; row < 25; ++row) rig.Put(row, 0, std::string(80, static_cast<char>('A' + row)), 0x17);
  rig.vga.SetListener(rig.display.get());
  rig.bios.SetCursorShape(0x26, 7);  // takes the terminal over
  const std::string full = rig.Feed();
  rig.Put(12, 40, "#", 0x1E);
  const std::string one_cell = rig.Frame();
  const std::string nothing = rig.Frame();

  ::testing::Test::RecordProperty("full_frame_bytes", static_cast<int>(full.size()));
  ::testing::Test::RecordProperty("one_cell_frame_bytes", static_cast<int>(one_cell.size()));
  EXPECT_EQ(rig.term.Character(12, 40), U'#');
  EXPECT_EQ(rig.term.Character(12, 41), U'M');
  EXPECT_EQ(one_cell.rfind("\x1b[?2026h", 0), 0u) << "a frame is synchronized output";
  EXPECT_TRUE(one_cell.ends_with("\x1b[?2026l"));
  EXPECT_LT(one_cell.size(), 60u) << one_cell;
  EXPECT_EQ(nothing, "") << "no change, no output";
  // The full frame needs one colour change for the whole screen.
  EXPECT_LT(full.size(), 2000u + 200u);
}

TEST(TerminalDisplay, APaletteChangeRedrawsTheCellsOfThatColourOnly) {
  Rig rig;
  rig.Put(3, 0, "abc", 0x17);
  rig.Put(4, 0, "def", 0x70);
  rig.Frame();
  rig.vga.Out(0x3C8, 1);
  for (uint8_t v : {63, 0, 0}) rig.vga.Out(0x3C9, v);
  const std::string frame = rig.Frame();
  EXPECT_NE(frame.find("abc"), std::string::npos);
  EXPECT_EQ(frame.find("def"), std::string::npos);
  ExpectRgb(rig.term.Background(3, 0), 255, 0, 0, "DAC entry 1 is red now");
  ExpectRgb(rig.term.Background(4, 0), 170, 170, 170, "grey stays");
}

TEST(TerminalDisplay, LinesBeforeTheFirstScreenOperationArePlainTerminalLines) {
  Rig rig;
  Crt crt(rig.bios, *rig.display);
  crt.StartUp();
  crt.WriteLine("\xFE VORLANE.CFG not found!");
  crt.Write("x\x1b[2J");
  rig.display->WaitRetrace();
  rig.display->Delay(0);
  EXPECT_EQ(rig.output, "\u25A0 VORLANE.CFG not found!\nx\u2190[2J");
  EXPECT_FALSE(rig.display->taken_over());

  crt.ClrScr();  // a screen operation: the display takes over
  EXPECT_TRUE(rig.display->taken_over());
  crt.WriteLine("on the screen");
  const std::string after = rig.Feed() + rig.Frame();
  EXPECT_EQ(after.find("on the screen\n"), std::string::npos) << "no plain line any more";
  EXPECT_NE(after.find("\x1b[?25l"), std::string::npos) << "the terminal cursor is hidden";
  EXPECT_EQ(rig.term.RowText(0), "on the screen");
  EXPECT_EQ(rig.term.RowText(1), "");
}

TEST(TerminalDisplay, ReleaseLeavesTheScreenWithTheCursorAtTheEmulatedOne) {
  Rig rig;
  rig.Put(20, 0, "last screen", 0x1F);
  rig.bios.SetCursorShape(0x26, 7);
  rig.bios.SetCursorPosition(0, 21, 4);
  rig.Frame();
  EXPECT_FALSE(rig.term.CursorVisible());

  rig.display->Release();
  rig.Feed();
  EXPECT_TRUE(rig.term.CursorVisible());
  EXPECT_EQ(rig.term.CursorRow(), 21);
  EXPECT_EQ(rig.term.CursorColumn(), 4);
  EXPECT_EQ(rig.term.CursorShape(), VtermScreen::kBlockCursor) << "the terminal's own shape";
  EXPECT_EQ(rig.term.RowText(20), "last screen");
  rig.term.Feed("$ ");
  EXPECT_TRUE(rig.term.Background(21, 4).is_default) << "the shell writes in the terminal's colours";

  rig.display->Release();
  rig.Put(0, 0, "late", 0x07);
  rig.display->Delay(0);
  EXPECT_EQ(rig.Feed(), "") << "released once, for good";
}

TEST(TerminalDisplay, AScreenLargerThanTheTerminalIsClipped) {
  Rig rig({.terminal_rows = 20, .terminal_columns = 60});
  for (int row = 0; row < 25; ++row) rig.Put(row, 0, std::string(80, static_cast<char>('a' + row)), 0x07);
  rig.bios.SetCursorPosition(0, 22, 5);
  rig.Frame();
  EXPECT_EQ(rig.term.RowText(0), std::string(60, 'a')) << "nothing scrolled";
  EXPECT_EQ(rig.term.RowText(19), std::string(60, 't'));
  EXPECT_FALSE(rig.term.CursorVisible()) << "the cursor is off the terminal";
  rig.display->Release();
  rig.Feed();
  EXPECT_EQ(rig.term.CursorRow(), 19);
  EXPECT_EQ(rig.term.RowText(0), std::string(60, 'a'));
}

TEST(TerminalDisplay, FramesComeAtMostEvery16Milliseconds) {
  Rig rig;
  rig.Put(0, 0, "1", 0x07);  // the first change shows at once
  EXPECT_NE(rig.Feed(), "");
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

  rig.now += 16;
  rig.Put(0, 2, "3", 0x07);  // a change when a frame is due shows at once
  EXPECT_NE(rig.Feed(), "");
  EXPECT_EQ(rig.term.RowText(0), "123");
  EXPECT_TRUE(rig.sleeps.empty()) << "nothing waits for a frame";
}

TEST(TerminalDisplay, DelaysSleepInStepsThatLookForABreak) {
  Rig rig;
  rig.Put(0, 0, "x", 0x07);
  rig.Feed();
  rig.Put(0, 1, "y", 0x07);
  rig.display->Delay(120);
  EXPECT_EQ(rig.sleeps, (std::vector<unsigned>{50, 50, 20}));
  EXPECT_NE(rig.Feed(), "") << "a delay shows the screen first";

  RequestBreak();
  try {
    rig.display->Delay(1000);
    ADD_FAILURE() << "the delay went on";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
}

TEST(TerminalDisplay, KeyWaitsShowTheScreenAndTakeOneByte) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "q\x03", 2), 2);
  close(fds[1]);
  Rig rig({.in_fd = fds[0]});
  rig.Put(21, 0, "INIT.SRV not found", 0x0F);
  rig.Feed();
  rig.now += 1;
  rig.Put(23, 0, "[Any key to continue]", 0x07);
  EXPECT_EQ(rig.display->WaitKey(), 'q');
  rig.Feed();
  EXPECT_EQ(rig.term.RowText(23), "[Any key to continue]");
  try {
    rig.display->WaitKey();
    ADD_FAILURE() << "Ctrl-C went through as a key";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(rig.display->WaitKey(), -1) << "end of input";
  close(fds[0]);
}

TEST(TerminalDisplay, OnARealTerminalKeysComeOneByOneAndAResizeRedrawsAll) {
  PseudoTerminal pty;
  pty.Resize(20, 70);
  const termios before = pty.Modes();
  ASSERT_TRUE(before.c_lflag & ICANON);

  VideoHardware vga;
  VideoBios bios(vga, BiosFont());
  bios.SetVideoMode(3);
  std::string output;
  TerminalDisplayOptions options = TerminalDisplayOptions::ForDescriptors(pty.fd(), pty.fd());
  options.out_fd = -1;
  options.sink = [&](std::string_view bytes) { output.append(bytes); };
  TerminalDisplay display(vga, bios, options);
  vga.SetListener(&display);
  for (int row = 0; row < 25; ++row) {
    vga.SetTextByte(static_cast<size_t>(row) * 160, static_cast<uint8_t>('A' + row));
  }

  const termios during = pty.Modes();
  EXPECT_FALSE(during.c_lflag & ICANON);
  EXPECT_FALSE(during.c_lflag & ECHO);
  EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl-C still raises SIGINT";
  display.Delay(0);
  {
    VtermScreen term(20, 70);
    term.Feed(output);
    EXPECT_EQ(term.RowText(19), "T");
    EXPECT_EQ(term.RowText(0), "A") << "clipped to the terminal, nothing scrolled";
  }

  pty.Resize(30, 100);
  raise(SIGWINCH);
  output.clear();
  display.Delay(0);
  EXPECT_NE(output.find("\x1b[2J"), std::string::npos) << "a resize clears and draws everything";
  VtermScreen term(30, 100);
  term.Feed(output);
  EXPECT_EQ(term.RowText(24), "Y");
  EXPECT_EQ(term.RowText(0), "A");

  display.Release();
  vga.SetListener(nullptr);
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(0, std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc));
}

// Reads what the pseudo terminal shows until `wanted` arrives (or 5 s pass).
bool ReadUntil(int master, std::string& seen, std::string_view wanted) {
  for (int waited = 0; waited < 100 && seen.find(wanted) == std::string::npos; ++waited) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<size_t>(n));
  }
  return seen.find(wanted) != std::string::npos;
}

// Waits for the child to stop (stopped) or to end; its status, or -1.
int WaitForChild(pid_t pid, bool stopped) {
  for (int waited = 0; waited < 100; ++waited) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG | (stopped ? WUNTRACED : 0)) == pid) return status;
    usleep(50 * 1000);
  }
  return -1;
}

TEST(TerminalDisplay, CtrlZGivesTheShellItsTerminalAndAContinueTakesItBack) {
  PseudoTerminal pty;
  const int master = pty.master(), terminal = pty.fd();
  const termios before = pty.Modes();

  const pid_t pid = fork();
  if (pid == 0) {
    // The child shows a screen and waits for a key, as a run does.
    VideoHardware vga;
    VideoBios bios(vga, BiosFont());
    bios.SetVideoMode(3);
    TerminalDisplay display(vga, bios, TerminalDisplayOptions::ForDescriptors(terminal, terminal));
    vga.SetListener(&display);
    vga.SetTextByte(0, 'V');
    const int key = display.WaitKey();
    display.Release();
    vga.SetListener(nullptr);
    _exit(key == 'x' ? 0 : 1);
  }
  std::string seen;
  ASSERT_TRUE(ReadUntil(master, seen, "V")) << "the first frame";

  kill(pid, SIGTSTP);
  const int stopped = WaitForChild(pid, true);
  ASSERT_NE(stopped, -1);
  ASSERT_TRUE(WIFSTOPPED(stopped));
  const termios suspended = pty.Modes();
  EXPECT_EQ(suspended.c_lflag, before.c_lflag) << "the shell gets line editing and echo back";
  EXPECT_TRUE(ReadUntil(master, seen, "\x1b[?25h")) << "and a visible cursor";

  seen.clear();
  kill(pid, SIGCONT);
  EXPECT_TRUE(ReadUntil(master, seen, "\x1b[2J")) << "a continued run draws everything anew";
  EXPECT_NE(seen.find('V'), std::string::npos);
  const termios resumed = pty.Modes();
  EXPECT_FALSE(resumed.c_lflag & ICANON);
  EXPECT_FALSE(resumed.c_lflag & ECHO);

  ASSERT_EQ(write(master, "x", 1), 1);
  const int ended = WaitForChild(pid, false);
  EXPECT_TRUE(ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == 0);
  if (ended == -1) kill(pid, SIGKILL);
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
      {0x03,
       GlyphBits{0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0,
                 0xE0},
       U'\u258D'},
      {'x', BiosGlyph('B'), U'B'},
      {0x05, BiosGlyph(0xDB), U'\u2588'},
      {0x07, GlyphBits{}, U' '},
      {'z', one_off, U'C'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(look.CharacterFor(c.code, c.glyph), c.shown) << "code " << int(c.code);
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
  for (const Case c : {Case{{0, 0, 0}, 16}, Case{{255, 255, 255}, 231}, Case{{0, 0, 170}, 19},
                       Case{{170, 85, 0}, 130}, Case{{85, 85, 85}, 240}, Case{{128, 128, 128}, 244},
                       Case{{85, 255, 85}, 83}, Case{{255, 0, 0}, 196}}) {
    EXPECT_EQ(NearestXterm256(c.rgb), c.index)
        << int(c.rgb.red) << "," << int(c.rgb.green) << "," << int(c.rgb.blue);
  }
}

}  // namespace
}  // namespace vorlane
