// The real binary on a real terminal (a tmux pane) at the INIT.SRV key
// prompt, and what signals and job control do to it: the run ends when it
// should, goes on when it should, and the terminal is always given back.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "e2e/terminal_run_test.h"
#include "support/process_watch.h"
#include "support/sanitizer_signals.h"

namespace vorlane {
namespace {

using testing::Quoted;
using testing::TmuxPane;
using testing::WaitUntil;

class TerminalSignalsEndToEnd : public testing::TerminalRunTest {
 protected:
  pid_t ProgramIn(const TmuxPane& pane) {
    pid_t pid = -1;
    WaitUntil([&] { return (pid = pane.ProcessOf(VORLANE_BINARY)) > 0; });
    return pid;
  }

  // An interactive shell with job control in the pane, which is given the
  // run as a command of its own (the rest of a list would go on when the
  // run stops).
  std::string InteractiveShell() const { return "env PS1='$ ' bash --norc --noprofile -i"; }
  void TypeTheRun(const TmuxPane& pane) {
    ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("$") >= 0; })) << "the shell's prompt";
    pane.SendKeys("-l " + Quoted(Program()));
    pane.SendKeys("Enter");
  }
  // The code of the run the shell brought back with fg, once it has ended.
  // Written aside and then renamed, as the scripts do: the file must not be
  // seen before it holds the code.
  int ExitCodeFromTheShell(const TmuxPane& pane) {
    const std::string aside = dir_.Path("out/code.tmp");
    pane.SendKeys(
        "-l " + Quoted("echo $? > " + Quoted(aside) + " && mv " + Quoted(aside) + " " + Quoted(dir_.Path("out/code"))));
    pane.SendKeys("Enter");
    return WaitForExitCode();
  }
};

TEST_F(TerminalSignalsEndToEnd, WithCtrlSHeldSigtermEndsTheRunAtOnce) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")));
  WaitForTheKeyPrompt(pane);
  const pid_t program = ProgramIn(pane);
  ASSERT_GT(program, 0);
  const std::string terminal = pane.Show("#{pane_tty}");
  pane.SendKeys("C-s");
  ASSERT_TRUE(WaitUntil([&] { return testing::OutputStopped(terminal); })) << "Ctrl-S taken";
  // A redraw that the stopped terminal cannot take: the new size is the
  // terminal's, the run has taken its SIGWINCH and tried to write since.
  const std::string size = testing::TerminalSize(terminal);
  pane.Resize(100, 40);
  ASSERT_TRUE(WaitUntil([&] { return testing::TerminalSize(terminal) != size; })) << "resized";
  ASSERT_TRUE(WaitUntil([&] { return !testing::SignalPending(program, SIGWINCH); }));
  const auto writes = testing::WritesTried(program);
  ASSERT_TRUE(writes);
  ASSERT_TRUE(WaitUntil([&] { return testing::WritesTried(program) > writes; })) << "the redraw tried";
  const auto start = std::chrono::steady_clock::now();
  kill(program, SIGTERM);
  EXPECT_EQ(WaitForExitCode(), 255);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "within a second or so";
  pane.SendKeys("C-q");
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalSignalsEndToEnd, ACrashAtTheKeyPromptRestoresTheTerminal) {
  for (const int signal_number : {SIGSEGV, SIGABRT}) {
    std::remove(dir_.Path("out/code").c_str());
    const std::string environment =
        std::string("VORLANE_DISPLAY=terminal ASAN_OPTIONS=") + testing::kSanitizerLeavesFatalSignals;
    TmuxPane pane(Bbs(), PaneCommand(Script(Program(environment) + "; code=$?")));
    WaitForTheKeyPrompt(pane);
    const pid_t program = ProgramIn(pane);
    ASSERT_GT(program, 0);
    kill(program, signal_number);
    EXPECT_EQ(WaitForExitCode(), 128 + signal_number) << "the signal's own end";
    ExpectTheTerminalUsableAgain(pane);
  }
}

// Ignored on purpose (trap '' HUP, nohup): closing the terminal does not end
// the run, which goes on without it. The terminal's shell dies of the
// hangup and the kernel sends SIGHUP on to the script and the program. The
// keys come from a pipe here, so the run is not ended by the terminal's
// input ending either.
TEST_F(TerminalSignalsEndToEnd, AnIgnoredHangupStaysIgnored) {
  const std::string keys = dir_.Path("out/keys");
  const std::string script =
      Script("trap '' HUP\nmkfifo " + Quoted(keys) + "\nexec 3<>" + Quoted(keys) + "\n" + Program() + " <&3; code=$?",
             "exit 0\n");
  TmuxPane pane(Bbs(), "bash -c " + Quoted(PaneCommand(script) + "; true"));
  WaitForTheKeyPrompt(pane);
  const pid_t program = ProgramIn(pane);
  ASSERT_GT(program, 0);
  const pid_t leader = testing::SessionOf(program);
  pane.KillPane();
  // The hangup has passed once the terminal is gone from the run and the
  // session's leader has ended (its end sends the run the SIGHUP). The run
  // has then looked at it once it has woken twice since: a key wait looks
  // for a break between its waits. A SIGHUP not ignored would end it there.
  ASSERT_TRUE(WaitUntil([&] { return !testing::HasControllingTerminal(program) && testing::ProcessEnded(leader); }))
      << "the hangup";
  const auto slept = testing::TimesSlept(program);
  ASSERT_TRUE(slept);
  ASSERT_TRUE(WaitUntil([&] { return testing::ProcessEnded(program) || testing::TimesSlept(program) >= *slept + 2; }));
  // Stops here if it ended: the key below would wait for a reader forever.
  ASSERT_FALSE(testing::ProcessEnded(program)) << "the run did not end with the terminal";
  EXPECT_FALSE(dir_.Exists("out/code"));
  testing::RunCommand("echo x > " + Quoted(keys));
  EXPECT_EQ(WaitForExitCode(), 1) << "the key ended the run, as with a terminal";
}

TEST_F(TerminalSignalsEndToEnd, KillStopThenFgTakesTheTerminalBack) {
  TmuxPane pane(Bbs(), InteractiveShell());
  TypeTheRun(pane);
  WaitForTheKeyPrompt(pane);
  const pid_t program = ProgramIn(pane);
  ASSERT_GT(program, 0);
  kill(program, SIGSTOP);
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& line : pane.Screen())
      if (line.rfind("[1]+", 0) == 0) return true;
    return false;
  })) << "the shell has the job stopped";
  pane.SendKeys("fg Enter");
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) == 21; })) << "drawn anew";
  pane.SendKeys("x");  // no Enter: the key wait is in key mode again
  ASSERT_TRUE(WaitUntil([&] { return pane.ProcessOf(VORLANE_BINARY) < 0; })) << "the run ended";
  EXPECT_EQ(ExitCodeFromTheShell(pane), 1);
}

// The shell's "Stopped" goes below the screen as it stands at the moment of
// Ctrl-Z, after the terminal grew.
TEST_F(TerminalSignalsEndToEnd, CtrlZAfterTheTerminalGrewKeepsTheScreenReadable) {
  TmuxPane pane(Bbs(), InteractiveShell(), 80, 20);
  TypeTheRun(pane);
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) >= 0; }));
  pane.Resize(80, 30);
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) == 21; })) << "the whole screen";
  pane.SendKeys("C-z");
  int stopped_row = -1;
  ASSERT_TRUE(WaitUntil([&] {
    const auto screen = pane.Screen();
    for (size_t row = 0; row < screen.size(); ++row)
      if (screen[row].rfind("[1]+", 0) == 0) stopped_row = static_cast<int>(row);
    return stopped_row >= 0;
  }));
  EXPECT_GE(stopped_row, 25) << "below the 25 rows of the screen";
  EXPECT_EQ(MessageRow(pane.Screen()), 21) << "the message stays readable";
  pane.SendKeys("fg Enter");
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) == 21 && pane.Show("#{cursor_flag}") == "0"; }));
  pane.SendKeys("x");
  ASSERT_TRUE(WaitUntil([&] { return pane.ProcessOf(VORLANE_BINARY) < 0; })) << "the run ended";
  EXPECT_EQ(ExitCodeFromTheShell(pane), 1);
}

}  // namespace
}  // namespace vorlane
