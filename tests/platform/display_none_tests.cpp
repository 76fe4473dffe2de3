#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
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

// The program's messages: on standard error, standard output left alone.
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
    NoneDisplay display(vga, -1, out.fd(), captured.fd());
    display.LineOutput(c.cp437);
    EXPECT_EQ(captured.Text(), c.utf8) << c.utf8;
  }
  EXPECT_EQ(out.Text(), "");
}

TEST_F(NoneDisplayTest, HostLinesGoToTheirStreamAtOnce) {
  CapturedOutput err;
  NoneDisplay display(vga, -1, out.fd(), err.fd());
  display.HostLine(HostStream::Out, "listing C:\\YAPP");
  display.HostLine(HostStream::Err, "vorlane: warning: something");
  EXPECT_EQ(out.Text(), "listing C:\\YAPP\n");
  EXPECT_EQ(err.Text(), "vorlane: warning: something\n");
}

// A pipe, a file or /dev/null on standard input (cron) has nobody behind
// it: the message rows are printed, the prompt's row is not, nothing is
// read and nothing waits.
TEST_F(NoneDisplayTest, WithoutATerminalAKeyWaitPrintsTheMessageButNotThePromptAndNeverWaits) {
  bios.SetVideoMode(3);
  Put(0, 0, "top line   ");
  Put(21, 0, "INIT.SRV not found");
  Put(22, 4, "\x1b[31m");
  Put(23, 0, "[Any key to continue]");
  Put(24, 79, "\xFF");  // a blank glyph only
  for (const std::string keys : {"", "y"}) {
    CapturedOutput err;
    PipedInput input(keys);
    NoneDisplay display(vga, input.fd(), out.fd(), err.fd());
    EXPECT_EQ(display.WaitKey(23), -1);
    EXPECT_EQ(err.Text(), "top line\nINIT.SRV not found\n    \xE2\x86\x90[31m\n");
    char left = 0;
    EXPECT_EQ(read(input.fd(), &left, 1), static_cast<ssize_t>(keys.size())) << "nothing of the input was taken";
  }
  EXPECT_EQ(out.Text(), "");
}

TEST_F(NoneDisplayTest, NothingWaitsAndEverySixtyFourthLookIsARetrace) {
  NoneDisplay display(vga, -1, out.fd(), out.fd());
  std::vector<int> retraces;
  for (int call = 1; call <= 200; ++call) {
    if (display.InRetrace()) retraces.push_back(call);
  }
  EXPECT_EQ(retraces, (std::vector<int>{64, 128, 192}));
  display.Delay(60000);  // would hang the test if it waited
  EXPECT_FALSE(display.DelayUnlessKey(60000));
  display.WaitRetrace();
  display.Release();
  EXPECT_EQ(display.kind(), DisplayKind::None);
  EXPECT_EQ(out.Text(), "");
}

// What is written on the screen goes nowhere as it is written, wherever
// standard output and error go (a file, a pipe, /dev/null): only console
// lines and host lines do, and a key wait prints the screen as it stands.
// A drawing that is gone before then is never seen.
TEST_F(NoneDisplayTest, TheScreenIsNeverSeenAsItIsWritten) {
  const int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  CapturedOutput err;
  for (const int fd : {null, out.fd(), fds[1]}) {
    EXPECT_FALSE(NoneDisplay(vga, -1, fd, fd).ScreenSeen()) << fd;
    EXPECT_FALSE(NoneDisplay(vga, -1, out.fd(), fd).ScreenSeen()) << fd;
  }
  bios.SetVideoMode(3);
  NoneDisplay display(vga, -1, out.fd(), err.fd());
  Put(5, 0, "drawn on the screen");
  display.VideoChanged(false);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "");
  close(fds[0]);
  close(fds[1]);
  close(null);
}

// vorlane | tee log at a terminal: the keys come from it, one key press at a
// time, and the whole screen, prompt included, is printed first.
TEST_F(NoneDisplayTest, OnATerminalAKeyWaitTakesOneWholeKeyWithoutEcho) {
  bios.SetVideoMode(3);
  Put(21, 0, "INIT.SRV not found");
  Put(22, 0, "[Any key to continue]");
  vorlane::testing::PseudoTerminal pty;
  const termios before = pty.Modes();
  ASSERT_TRUE(before.c_lflag & ICANON);
  CapturedOutput err;
  NoneDisplay display(vga, pty.fd(), out.fd(), err.fd());
  // Keys typed while the wait that follows `waits_done` ones is on: keys
  // typed before it would meet the terminal still in line mode. The wait is
  // on once the terminal is in key mode after those waits, and it stays in
  // key mode until a key comes.
  std::atomic<int> waits_done{0};
  const auto type_during_wait = [&](int after, std::string keys) {
    return std::thread([&pty, &waits_done, after, keys] {
      EXPECT_TRUE(vorlane::testing::WaitUntil([&] { return waits_done == after && !(pty.Modes().c_lflag & ICANON); },
                                              vorlane::testing::kPatience));
      EXPECT_EQ(write(pty.master(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    });
  };
  const auto wait_key = [&](int row) {
    const int key = display.WaitKey(row);
    ++waits_done;
    return key;
  };
  // Up, then a letter: no Enter is needed, and nothing of Up is left.
  std::thread typist = type_during_wait(0, "\x1b[Ay");
  EXPECT_EQ(wait_key(22), 0x1B);
  typist.join();
  EXPECT_EQ(err.Text(), "INIT.SRV not found\n[Any key to continue]\n") << "the prompt can be answered here";
  std::thread second = type_during_wait(2, "z");
  EXPECT_EQ(wait_key(-1), 'y') << "one key press at a time";
  EXPECT_EQ(wait_key(-1), 'z');
  second.join();
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "line mode again after the wait";
  // What the terminal shows next is what is written to it next: no echo of
  // the keys before it.
  ASSERT_EQ(write(pty.fd(), "#", 1), 1);
  std::string shown;
  EXPECT_TRUE(vorlane::testing::ReadUntil(pty.master(), shown, "#"));
  EXPECT_EQ(shown, "#") << "no echo of the keys";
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
  const Clock clock;
  EXPECT_EQ(MakeDisplay(DisplayKind::Terminal, vga, bios, clock, -1, file.fd())->kind(), DisplayKind::Terminal);
  EXPECT_EQ(MakeDisplay(DisplayKind::None, vga, bios, clock, -1, file.fd())->kind(), DisplayKind::None);
}

}  // namespace
}  // namespace vorlane
