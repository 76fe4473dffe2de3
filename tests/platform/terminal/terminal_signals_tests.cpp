// The terminal display on a real pseudo terminal, in a child process that
// shows a screen and waits for a key as a run does: what signals, a stopped
// or slow terminal and a crash do to it, and that the terminal is always
// given back as it was.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/ctrl_break.h"
#include "platform/terminal/display_terminal.h"
#include "support/process_watch.h"
#include "support/pseudo_terminal.h"
#include "support/sanitizer_signals.h"
#include "support/vterm_screen.h"
#include "support/wait_until.h"

// The crash tests' children are forked from this program and so keep its
// sanitizer options.
extern "C" const char* __asan_default_options() { return vorlane::testing::kSanitizerLeavesFatalSignals; }

namespace vorlane {
namespace {

using testing::PseudoTerminal;
using testing::ReadUntil;
using testing::VtermScreen;

using testing::kPatience;
using testing::WaitUntil;

// Waits for the child to stop (stopped) or to end; its status, or -1.
int WaitForChild(pid_t pid, bool stopped) {
  int status = -1;
  const bool came = WaitUntil([&] { return waitpid(pid, &status, WNOHANG | (stopped ? WUNTRACED : 0)) == pid; },
                              kPatience, std::chrono::milliseconds(10));
  return came ? status : -1;
}

// Waits until the child, once its frame has come, sleeps in a system call
// again: it has then done all it does after writing a frame (noting where a
// farewell would go among it) and waits for a key. Nothing it does between
// writing a frame and that note sleeps.
bool WaitUntilIdle(pid_t pid) {
  return WaitUntil([pid] { return testing::ProcessState(pid) == 'S'; }, kPatience);
}

// Waits until the child has taken the signal sent to it (its handler has
// been run).
bool WaitUntilTaken(pid_t pid, int signal_number) {
  return WaitUntil([&] { return !testing::SignalPending(pid, signal_number); }, kPatience);
}

// Waits until the child tries to write again after now: with the output
// stopped, the write takes nothing and what it had to show stays queued.
bool WaitForAWriteTried(pid_t pid) {
  const auto before = testing::WritesTried(pid);
  return before && WaitUntil([&] { return testing::WritesTried(pid) > before; }, kPatience);
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

using ChildWork = std::function<void(VideoHardware& vga, TerminalDisplay& display)>;

// A child on the terminal: it shows "V" on the emulated screen, does `work`
// (by default: waits for a key) and ends with 0 for the key x, 1 for another,
// the exit code of an ended run. No core files.
pid_t StartChild(int terminal, const ChildWork& work = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // A group of its own, whose parent (this test) is in another group of the
  // session: a stop signal is discarded for an orphaned group, as this test's
  // own group is when it was started in the background of a shell that has
  // ended (setsid, nohup, a CI runner).
  setpgid(0, 0);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  InstallBreakHandlers();
  VideoHardware vga;
  VideoBios bios(vga, BiosFont());
  bios.SetVideoMode(3);
  TerminalDisplayOptions options = TerminalDisplayOptions::ForDescriptors(terminal, terminal);
  options.profile = TerminalProfile{};
  int code = 0;
  {
    TerminalDisplay display(vga, bios, options);
    vga.SetListener(&display);
    vga.SetTextByte(0, 'V');
    display.WaitRetrace();
    try {
      if (work) {
        work(vga, display);
      } else {
        code = display.WaitKey() == 'x' ? 0 : 1;
      }
    } catch (const RunExit& exit) {
      code = exit.code;
    }
    display.Release();
    vga.SetListener(nullptr);
  }
  _exit(code);
}

class OnAPseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override { before_ = pty_.Modes(); }
  void TearDown() override {
    if (pid_ > 0 && WaitForChild(pid_, false) == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void Start(const ChildWork& work = {}) {
    pid_ = StartChild(pty_.fd(), work);
    ASSERT_TRUE(ReadUntil(pty_.master(), seen_, "V")) << "the first frame";
  }
  // The child's end, and the terminal as the shell had it.
  int End() {
    const int status = WaitForChild(pid_, false);
    pid_ = -1;
    EXPECT_TRUE(SameModes(pty_.Modes(), before_)) << "the terminal's modes put back";
    return status;
  }

  PseudoTerminal pty_;
  termios before_{};
  pid_t pid_ = -1;
  std::string seen_;
};

TEST_F(OnAPseudoTerminal, KeysComeOneByOneAndAResizeRedrawsAll) {
  pty_.Resize(20, 70);
  VideoHardware vga;
  VideoBios bios(vga, BiosFont());
  bios.SetVideoMode(3);
  std::string output;
  TerminalDisplayOptions options = TerminalDisplayOptions::ForDescriptors(pty_.fd(), pty_.fd());
  options.out_fd = -1;
  options.sink = [&](std::string_view bytes) {
    output.append(bytes);
    return bytes.size();
  };
  TerminalDisplay display(vga, bios, options);
  vga.SetListener(&display);
  for (int row = 0; row < 25; ++row) vga.SetTextByte(static_cast<size_t>(row) * 160, static_cast<uint8_t>('A' + row));

  const termios during = pty_.Modes();
  EXPECT_FALSE(during.c_lflag & ICANON);
  EXPECT_FALSE(during.c_lflag & ECHO);
  EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl-C still raises SIGINT";
  EXPECT_EQ(during.c_iflag & IXON, before_.c_iflag & IXON) << "flow control as the user has it";
  display.Delay(20);
  {
    VtermScreen term(20, 70);
    term.Feed(output);
    EXPECT_EQ(term.RowText(18), "S") << "19 rows in view, the top ones (the cursor is at the top)";
    EXPECT_EQ(term.RowText(0), "A");
  }

  pty_.Resize(30, 100);
  raise(SIGWINCH);
  output.clear();
  display.Delay(20);
  EXPECT_NE(output.find("\x1b[2J"), std::string::npos) << "a resize clears and draws everything";
  VtermScreen term(30, 100);
  term.Feed(output);
  EXPECT_EQ(term.RowText(24), "Y");
  EXPECT_EQ(term.RowText(25), "") << "no notice any more";
  EXPECT_EQ(term.RowText(0), "A");

  display.Release();
  vga.SetListener(nullptr);
  EXPECT_TRUE(SameModes(pty_.Modes(), before_));
}

TEST_F(OnAPseudoTerminal, CtrlZGivesTheShellItsTerminalAndAContinueTakesItBack) {
  pty_.Resize(20, 80);
  Start();
  // The terminal grows before the stop: the farewell goes below the whole
  // screen as it stands now, not below the 19 rows of the start.
  pty_.Resize(30, 80);
  seen_.clear();
  kill(pid_, SIGWINCH);
  ASSERT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[2J")) << "redrawn after the resize";
  seen_.erase(0, seen_.find("\x1b[2J"));
  ASSERT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?2026l"));
  // The frame is out before the child notes the new size for a farewell: a
  // stop that came in between would still put the farewell below the old one.
  ASSERT_TRUE(WaitUntilIdle(pid_)) << "waiting for a key again";
  seen_.clear();

  kill(pid_, SIGTSTP);
  const int stopped = WaitForChild(pid_, true);
  ASSERT_NE(stopped, -1);
  ASSERT_TRUE(WIFSTOPPED(stopped));
  EXPECT_TRUE(SameModes(pty_.Modes(), before_)) << "the shell gets line editing and echo back";
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?25h")) << "and a visible cursor";
  EXPECT_NE(seen_.find("\x1b[25H\r"), std::string::npos) << "below row 25: " << seen_;

  seen_.clear();
  kill(pid_, SIGCONT);
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[2J")) << "a continued run draws everything anew";
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "V"));
  const termios resumed = pty_.Modes();
  EXPECT_FALSE(resumed.c_lflag & ICANON);
  EXPECT_FALSE(resumed.c_lflag & ECHO);

  ASSERT_EQ(write(pty_.master(), "x", 1), 1);
  const int ended = End();
  EXPECT_TRUE(ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == 0);
}

TEST_F(OnAPseudoTerminal, AContinueAfterKillStopTakesTheTerminalBack) {
  Start();
  kill(pid_, SIGSTOP);
  ASSERT_TRUE(WIFSTOPPED(WaitForChild(pid_, true)));
  // The shell puts its own modes back when a job stops.
  tcsetattr(pty_.fd(), TCSANOW, &before_);
  seen_.clear();
  kill(pid_, SIGCONT);
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[2J")) << "redrawn";
  EXPECT_FALSE(pty_.Modes().c_lflag & ICANON) << "key mode again";
  ASSERT_EQ(write(pty_.master(), "x", 1), 1) << "one key, no Enter";
  const int ended = End();
  EXPECT_TRUE(ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == 0);
}

TEST_F(OnAPseudoTerminal, AKeyOfSeveralBytesIsTakenWhole) {
  Start();
  const std::string up = "\x1b[A";
  ASSERT_EQ(write(pty_.master(), up.data(), up.size()), 3);
  const int ended = End();
  EXPECT_TRUE(ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == 1);
  // The shell reads next what is typed next, nothing of the key before it.
  ASSERT_EQ(write(pty_.master(), "m\n", 2), 2);
  std::string line;
  EXPECT_TRUE(ReadUntil(pty_.fd(), line, "\n"));
  EXPECT_EQ(line, "m\n") << "nothing of the key is left for the shell";
}

TEST_F(OnAPseudoTerminal, ACrashRestoresTheTerminalAndEndsAsTheSignalWould) {
  for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    seen_.clear();
    Start();
    kill(pid_, signal_number);
    const int status = End();
    ASSERT_NE(status, -1) << signal_number;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?25h")) << "the cursor shown again: " << signal_number;
  }
}

TEST_F(OnAPseudoTerminal, AFaultTerminateAndAbortRestoreTheTerminal) {
  struct Case {
    const char* what;
    ChildWork work;
    int signal_number;
  };
  const Case cases[] = {
      {"a write through a null pointer",
       [](VideoHardware&, TerminalDisplay&) { *static_cast<volatile int*>(nullptr) = 1; }, SIGSEGV},
      {"std::terminate", [](VideoHardware&, TerminalDisplay&) { std::terminate(); }, SIGABRT},
      {"abort", [](VideoHardware&, TerminalDisplay&) { std::abort(); }, SIGABRT},
  };
  for (const Case& c : cases) {
    seen_.clear();
    Start(c.work);
    const int status = End();
    ASSERT_NE(status, -1) << c.what;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << c.what;
    EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?25h")) << c.what;
  }
}

TEST_F(OnAPseudoTerminal, WithTheOutputStoppedASignalStillEndsTheRunAtOnce) {
  Start();
  ASSERT_EQ(write(pty_.master(), "\x13", 1), 1);  // Ctrl-S: the terminal stops the output
  ASSERT_TRUE(WaitUntil([&] { return testing::OutputStopped(pty_.fd()); }, kPatience)) << "Ctrl-S taken";
  kill(pid_, SIGWINCH);  // a redraw the terminal cannot take
  ASSERT_TRUE(WaitUntilTaken(pid_, SIGWINCH));
  ASSERT_TRUE(WaitForAWriteTried(pid_)) << "the redraw tried, and queued";
  const auto start = std::chrono::steady_clock::now();
  kill(pid_, SIGTERM);
  const int status = End();
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_NE(status, -1) << "still running with the terminal stopped";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
  EXPECT_LT(took, std::chrono::seconds(3));
  ASSERT_EQ(write(pty_.master(), "\x11", 1), 1);  // Ctrl-Q
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?25h")) << "the cursor shown again";
}

TEST_F(OnAPseudoTerminal, ASecondSignalEndsARunThatDoesNotLookEvenWithTheOutputStopped) {
  // The child draws on and on without a DOS or console call, so it never
  // notices the first signal.
  Start([](VideoHardware& vga, TerminalDisplay&) {
    for (uint8_t letter = 0;; ++letter) vga.SetTextByte(2, letter);
  });
  ASSERT_EQ(write(pty_.master(), "\x13", 1), 1);
  ASSERT_TRUE(WaitUntil([&] { return testing::OutputStopped(pty_.fd()); }, kPatience)) << "Ctrl-S taken";
  kill(pid_, SIGTERM);
  // A second signal sent before the first is taken would be one signal.
  ASSERT_TRUE(WaitUntilTaken(pid_, SIGTERM));
  kill(pid_, SIGTERM);
  const int status = End();
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
  ASSERT_EQ(write(pty_.master(), "\x11", 1), 1);
  EXPECT_TRUE(ReadUntil(pty_.master(), seen_, "\x1b[?25h"));
}

// Items a second of a loop that changes the whole screen for every item,
// with the terminal read as fast as it goes or at 10 KB a second.
int ItemsPerSecond(bool slow_reader) {
  PseudoTerminal pty;
  pty.Resize(30, 100);
  int report[2];
  if (pipe(report) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    VideoHardware vga;
    VideoBios bios(vga, BiosFont());
    bios.SetVideoMode(3);
    TerminalDisplayOptions options = TerminalDisplayOptions::ForDescriptors(pty.fd(), pty.fd());
    options.profile = TerminalProfile{};
    TerminalDisplay display(vga, bios, options);
    vga.SetListener(&display);
    const uint64_t end = Clock::MonotonicMs() + 1000;
    int items = 0;
    while (Clock::MonotonicMs() < end) {
      const auto letter = static_cast<uint8_t>('A' + items % 26);
      for (size_t cell = 0; cell < 2000; ++cell) vga.SetTextByte(cell * 2, letter);
      display.WaitRetrace();
      ++items;
    }
    if (write(report[1], &items, sizeof items) != sizeof items) _exit(1);
    _exit(0);
  }
  close(report[1]);
  int items = -1;
  char buffer[65536];
  for (int round = 0; round < 400; ++round) {
    pollfd done{report[0], POLLIN, 0};
    if (poll(&done, 1, slow_reader ? 100 : 5) > 0) {
      if (read(report[0], &items, sizeof items) != sizeof items) items = -1;
      break;
    }
    pollfd output{pty.master(), POLLIN, 0};
    while (poll(&output, 1, 0) > 0) {
      if (read(pty.master(), buffer, slow_reader ? 1000 : sizeof buffer) <= 0 || slow_reader) break;
    }
  }
  close(report[0]);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return items;
}

TEST(TerminalDisplaySpeed, AReaderAtTenKilobytesASecondDoesNotSlowTheWork) {
  const int fast = ItemsPerSecond(false);
  const int slow = ItemsPerSecond(true);
  ::testing::Test::RecordProperty("items_per_second_fast_reader", fast);
  ::testing::Test::RecordProperty("items_per_second_slow_reader", slow);
  ASSERT_GT(fast, 10);
  EXPECT_GE(slow * 5, fast) << "fast reader " << fast << ", slow reader " << slow;
}

}  // namespace
}  // namespace vorlane
