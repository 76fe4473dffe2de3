// The real binary on a real terminal (a tmux pane) in the run that stops at
// the INIT.SRV key prompt: what the user sees, at every terminal size, and
// what is left for the shell afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/terminal_run_test.h"
#include "support/installation.h"

namespace vorlane {
namespace {

using testing::TmuxPane;
using testing::WaitUntil;

class TerminalEndToEnd : public testing::TerminalRunTest {};

TEST_F(TerminalEndToEnd, AKeyEndsTheRunWithCode1AndItsReportOnTheLastScreen) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")));
  WaitForTheKeyPrompt(pane);
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1);

  const auto screen = pane.Screen();
  const int row = MessageRow(screen);
  ASSERT_GE(row, 0) << "the last screen stays standing";
  EXPECT_EQ(screen[row + 3], "Run-Time Error 1: Invalid function number.");
  // Below the last screen what went wrong and where, then the shell's prompt.
  EXPECT_TRUE(screen[row + 4].starts_with("vorlane: reading FBB's configuration: INIT.SRV (" + Bbs()))
      << screen[row + 4];
  EXPECT_GT(pane.RowOf("PROMPT$"), row + 4) << "the shell's prompt below it";
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalEndToEnd, CtrlCEndsTheRunWithCode255AndRestoresTheTerminal) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")));
  WaitForTheKeyPrompt(pane);
  pane.SendKeys("C-c");
  EXPECT_EQ(WaitForExitCode(), 255);

  const auto screen = pane.Screen();
  const int row = MessageRow(screen);
  ASSERT_GE(row, 0) << "the last screen stays standing";
  for (const auto& line : screen) EXPECT_EQ(line.find("Run-Time Error"), std::string::npos) << "255 has no text";
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalEndToEnd, ANormalEndLeavesTheTerminalUsable) {
  // A small installation on the current drive: four labelled files, the list beside them.
  dir_.WriteFile("bbs/VORLANE.CFG", "YAPP\\FILES.LST\r\nFOOTER.TXT\r\nNo description yet\r\nY\r\n");
  dir_.WriteFile("bbs/INIT.SRV", "PA0ZEB\r\n2\r\n3\r\n4\r\nSYSTEM\r\n6\r\n7\r\nYAPP\\\r\n9\r\n10\r\n11\r\nPA3SYS\r\n");
  dir_.WriteFile(
      "bbs/SYSTEM/YAPPLBL.DAT",
      testing::LabelFileBytes({{"A:\\F1", "one"}, {"A:\\F2", "two"}, {"A:\\F3", "three"}, {"A:\\F4", "four"}}));
  for (const char* name : {"F1", "F2", "F3", "F4"}) dir_.WriteFile(std::string("bbs/YAPP/") + name, name);
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")));
  EXPECT_EQ(WaitForExitCode(), 0);
  for (const auto& line : pane.Screen())
    EXPECT_EQ(line.find("Run-Time Error"), std::string::npos) << "a normal end has no report text";
  ExpectTheTerminalUsableAgain(pane);
}

// A terminal one row short of the screen: the report stays readable above
// the shell's prompt.
TEST_F(TerminalEndToEnd, In80x24TheShellPromptComesBelowTheReport) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")), 80, 24);
  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("[Any key to continue]") >= 0; }));
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1);
  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("PROMPT$") >= 0; }));
  const int report = pane.RowOf("Run-Time Error 1: Invalid function number.");
  ASSERT_GE(report, 0) << "the report is not overwritten";
  EXPECT_GT(pane.RowOf("PROMPT$"), report);
  ExpectTheTerminalUsableAgain(pane);
}

// A terminal smaller than the screen both ways: the prompt is in view, a
// line says the terminal is too small, the report stays readable.
TEST_F(TerminalEndToEnd, In60x20TheKeyPromptIsInViewAndTheNoticeSaysWhy) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")), 60, 20);
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) >= 0; })) << "the message in view";
  EXPECT_EQ(pane.Screen()[19], "Terminal smaller than screen 80x25: rows 6-24, columns 1-60");
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1);
  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("PROMPT$") >= 0; }));
  const int report = pane.RowOf("Run-Time Error 1: Invalid function number.");
  ASSERT_GE(report, 0);
  EXPECT_GT(pane.RowOf("PROMPT$"), report);
  for (const auto& line : pane.Screen())
    EXPECT_EQ(line.find("Terminal smaller"), std::string::npos) << "the notice goes at the end";
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalEndToEnd, AResizeDrawsTheScreenForTheNewSize) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?")), 60, 20);
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) == 16; }));
  pane.Resize(100, 40);
  ASSERT_TRUE(WaitUntil([&] { return MessageRow(pane.Screen()) == 21; })) << "the whole screen at the top";
  for (const auto& line : pane.Screen()) EXPECT_EQ(line.find("Terminal smaller"), std::string::npos);
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1);
}

// The bytes of a cursor or function key are one key press; none of them is
// left for the shell.
TEST_F(TerminalEndToEnd, UpAndF5AtTheKeyPromptLeaveNothingForTheShell) {
  for (const std::string key : {"Up", "F5"}) {
    std::remove(dir_.Path("out/code").c_str());
    TmuxPane pane(Bbs(), PaneCommand(Script(Program() + "; code=$?",
                                            "stty -icanon -echo min 0 time 5\n"
                                            "dd bs=64 count=1 2>/dev/null | od -An -tx1 > " +
                                                testing::Quoted(dir_.Path("out/leftover")) +
                                                "\nstty icanon echo\nexec sleep 600\n")));
    WaitForTheKeyPrompt(pane);
    pane.SendKeys(key);
    EXPECT_EQ(WaitForExitCode(), 1) << key;
    ASSERT_TRUE(WaitUntil([&] { return dir_.Exists("out/leftover"); })) << key;
    EXPECT_TRUE(WaitUntil([&] { return dir_.ReadFile("out/leftover").find_first_not_of(" \n") == std::string::npos; }))
        << key << " left: " << dir_.ReadFile("out/leftover");
    std::remove(dir_.Path("out/leftover").c_str());
  }
}

// Standard output a pipe, the keys from the terminal: no display, and the key
// wait takes one key, not a line.
TEST_F(TerminalEndToEnd, PipedOutputStillTakesOneKeyFromTheTerminal) {
  TmuxPane pane(Bbs(), PaneCommand(Script(Program("TERM=xterm") + " | cat; code=${PIPESTATUS[0]}")));
  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("[Any key to continue]") == 2; })) << "the screen as lines";
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1) << "no Enter needed";
  const auto screen = pane.Screen();
  EXPECT_EQ(screen[3], "") << "the key is not echoed";
  EXPECT_EQ(screen[4], "Run-Time Error 1: Invalid function number.");
  ExpectTheTerminalUsableAgain(pane);
}

// A terminal that cannot be addressed gets plain lines, as a log would.
TEST_F(TerminalEndToEnd, WithTermDumbOrUnsetThereIsNoDisplay) {
  for (const std::string environment : {"TERM=dumb", "-u TERM"}) {
    std::remove(dir_.Path("out/code").c_str());
    TmuxPane pane(Bbs(), PaneCommand(Script(Program(environment) + "; code=$?")));
    ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("[Any key to continue]") == 2; })) << environment;
    EXPECT_EQ(pane.RowOf("INIT.SRV not found"), 0) << environment;
    pane.SendKeys("x");
    EXPECT_EQ(WaitForExitCode(), 1) << environment;
  }
}

}  // namespace
}  // namespace vorlane
