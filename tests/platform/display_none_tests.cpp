#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <poll.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "platform/console_io.h"
#include "platform/display.h"
#include "platform/display_none.h"
#include "support/pseudo_terminal.h"
#include "support/scoped_env.h"

namespace vorlane {
namespace {

// Standard output of the display: a memory file read back whole.
class CapturedOutput {
 public:
  CapturedOutput() : fd_(memfd_create("display-out", 0)) {}
  ~CapturedOutput() { close(fd_); }
  int fd() const { return fd_; }
  std::string Text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    for (off_t offset = 0; (n = pread(fd_, buffer, sizeof buffer, offset)) > 0; offset += n) text.append(buffer, n);
    return text;
  }

 private:
  int fd_;
};

// Standard input: a pipe holding the given bytes, closed after them.
class PipedInput {
 public:
  explicit PipedInput(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    read_fd_ = fds[0];
    if (!bytes.empty() && write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "write";
    }
    close(fds[1]);
  }
  ~PipedInput() { close(read_fd_); }
  int fd() const { return read_fd_; }

 private:
  int read_fd_;
};

class NoneDisplayTest : public ::testing::Test {
 protected:
  void Put(int row, int column, std::string_view text) {
    for (char c : text) vga.SetTextByte((row * 80 + column++) * 2, static_cast<uint8_t>(c));
  }

  VideoHardware vga;
  VideoBios bios{vga, BiosFont()};
  CapturedOutput out;
};

TEST_F(NoneDisplayTest, LineOutputShowsEveryByteAsItsGlyphButLineControls) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {"\x1b[2J", "\xE2\x86\x90[2J"},  // ←[2J: the escape cannot act on the terminal
      {std::string(1, '\0'), " "},
      {"\r\n\b", "\r\n\b"},
      {"a\ab", "ab"},
      {"\xB0\xB1\xDB", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x88"},  // ░▒█
      {"\xFE VORLANE", "\xE2\x96\xA0 VORLANE"},                  // ■
      {"\x7F\x01\x1A", "\xE2\x8C\x82\xE2\x98\xBA\xE2\x86\x92"},  // ⌂☺→
      {"\x09\x0C", "\xE2\x97\x8B\xE2\x99\x80"},                  // tab and form feed are glyphs: ○♀
      {"\x84\xE1", "\xC3\xA4\xC3\x9F"},                          // äß
  };
  for (const Case& c : cases) {
    CapturedOutput captured;
    NoneDisplay display(vga, -1, captured.fd());
    display.LineOutput(c.cp437);
    EXPECT_EQ(captured.Text(), c.utf8) << c.utf8;
  }
}

TEST_F(NoneDisplayTest, KeyWaitPrintsTheNonBlankRowsAndEndsAtTheEndOfInput) {
  bios.SetVideoMode(3);
  Put(0, 0, "top line   ");
  Put(21, 0, "INIT.SRV not found");
  Put(22, 4, "\x1b[31m");
  Put(24, 79, "\xFF");  // a blank glyph only
  PipedInput input("");
  NoneDisplay display(vga, input.fd(), out.fd());
  EXPECT_EQ(display.WaitKey(), -1);
  EXPECT_EQ(out.Text(), "top line\nINIT.SRV not found\n    \xE2\x86\x90[31m\n");
}

TEST_F(NoneDisplayTest, KeyWaitReturnsOneByteAtATime) {
  bios.SetVideoMode(3);
  PipedInput input("y\x03");
  NoneDisplay display(vga, input.fd(), out.fd());
  EXPECT_EQ(display.WaitKey(), 'y');
  EXPECT_EQ(display.WaitKey(), 0x03);
  EXPECT_EQ(display.WaitKey(), -1);
  EXPECT_EQ(out.Text(), "") << "a blank screen prints nothing";
}

TEST_F(NoneDisplayTest, NothingWaitsAndEverySixtyFourthLookIsARetrace) {
  NoneDisplay display(vga, -1, out.fd());
  std::vector<int> retraces;
  for (int call = 1; call <= 200; ++call) {
    if (display.InRetrace()) retraces.push_back(call);
  }
  EXPECT_EQ(retraces, (std::vector<int>{64, 128, 192}));
  display.Delay(60000);  // would hang the test if it waited
  display.WaitRetrace();
  display.Release();
  EXPECT_EQ(display.kind(), DisplayKind::None);
  EXPECT_EQ(out.Text(), "");
}

// With its output thrown away (>/dev/null), nothing a run draws reaches
// anyone; to a file, a pipe or a terminal it does.
TEST_F(NoneDisplayTest, TheScreenIsSeenUnlessTheOutputIsThrownAway) {
  const int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  EXPECT_FALSE(NoneDisplay(vga, -1, null).ScreenSeen());
  close(null);
  EXPECT_TRUE(NoneDisplay(vga, -1, out.fd()).ScreenSeen());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_TRUE(NoneDisplay(vga, -1, fds[1]).ScreenSeen());
  close(fds[0]);
  close(fds[1]);
  const int zero = open("/dev/zero", O_WRONLY);  // another device is no place that throws away
  ASSERT_GE(zero, 0);
  EXPECT_TRUE(NoneDisplay(vga, -1, zero).ScreenSeen());
  close(zero);
}

TEST_F(NoneDisplayTest, OnATerminalAKeyWaitTakesOneWholeKeyWithoutEcho) {
  vorlane::testing::PseudoTerminal pty;
  const termios before = pty.Modes();
  ASSERT_TRUE(before.c_lflag & ICANON);
  NoneDisplay display(vga, pty.fd(), out.fd());
  // Up, then a letter, typed while the wait is on (keys typed before it
  // would meet the terminal still in line mode): no Enter is needed, and
  // nothing of Up is left.
  std::thread typist([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(write(pty.master(), "\x1b[Ay", 4), 4);
  });
  EXPECT_EQ(display.WaitKey(), 0x1B);
  typist.join();
  EXPECT_EQ(display.WaitKey(), 'y');
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "line mode again after the wait";
  pollfd echo{pty.master(), POLLIN, 0};
  EXPECT_EQ(poll(&echo, 1, 50), 0) << "no echo of the keys";
}

TEST(KeyPressTest, TheBytesOfOneKeyPress) {
  struct Case {
    std::string bytes;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"a", true},        {"\x1b", false},     {"\x1b[", false},       {"\x1b[A", true},     {"\x1b[1", false},
      {"\x1b[15~", true}, {"\x1b[1;5C", true}, {"\x1bO", false},       {"\x1bOP", true},     {"\x1b[[", false},
      {"\x1b[[A", true},  {"\x1bx", true},     {"\x1b\x1b[A", true},   {"\x1b\x1b[", false}, {"\xC3", false},
      {"\xC3\xA4", true}, {"\xE2\x82", false}, {"\xE2\x82\xAC", true}, {"\xC3x", true},      {"\x03", true},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyPressComplete(c.bytes), c.complete) << ::testing::PrintToString(c.bytes);
}

TEST(DisplayKindTest, ATerminalGetsTheTerminalDisplayUnlessForcedOrDumb) {
  vorlane::testing::ScopedEnv keep("VORLANE_DISPLAY", std::nullopt);
  vorlane::testing::ScopedEnv term("TERM", "xterm-256color");
  vorlane::testing::PseudoTerminal pty;
  const int terminal = pty.fd();
  CapturedOutput file;

  unsetenv("VORLANE_DISPLAY");
  EXPECT_EQ(ChooseDisplayKind(terminal), DisplayKind::Terminal);
  setenv("TERM", "dumb", 1);
  EXPECT_EQ(ChooseDisplayKind(terminal), DisplayKind::None);
  unsetenv("TERM");
  EXPECT_EQ(ChooseDisplayKind(terminal), DisplayKind::None);
  setenv("VORLANE_DISPLAY", "terminal", 1);
  EXPECT_EQ(ChooseDisplayKind(terminal), DisplayKind::Terminal) << "forced, whatever TERM says";
  unsetenv("VORLANE_DISPLAY");
  setenv("TERM", "xterm-256color", 1);
  EXPECT_EQ(ChooseDisplayKind(file.fd()), DisplayKind::None);
  setenv("VORLANE_DISPLAY", "none", 1);
  EXPECT_EQ(ChooseDisplayKind(terminal), DisplayKind::None);
  setenv("VORLANE_DISPLAY", "terminal", 1);
  EXPECT_EQ(ChooseDisplayKind(file.fd()), DisplayKind::Terminal);
  setenv("VORLANE_DISPLAY", "something", 1);
  EXPECT_EQ(ChooseDisplayKind(file.fd()), DisplayKind::None);

  VideoHardware vga;
  VideoBios bios(vga, BiosFont());
  EXPECT_EQ(MakeDisplay(DisplayKind::Terminal, vga, bios, -1, file.fd())->kind(), DisplayKind::Terminal);
  EXPECT_EQ(MakeDisplay(DisplayKind::None, vga, bios, -1, file.fd())->kind(), DisplayKind::None);
}

}  // namespace
}  // namespace vorlane
