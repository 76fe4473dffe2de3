#pragma once
// The fixture of the end-to-end tests on a real terminal (a tmux pane): the
// run that stops at the INIT.SRV key prompt, and what is left for the shell.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_pane.h"

namespace vorlane::testing {

// The run that stops early (VORLANE.CFG present, no INIT.SRV, FBB unset) on a
// real terminal: the terminal display takes over, shows the message on the
// emulated screen at rows 21 to 23 and waits for a key. Afterwards the
// terminal must be as usable as before: the same modes, the cursor visible.
class TerminalRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    dir_.WriteFile("bbs/VORLANE.CFG", "C:\\FILES.LST\r\nC:\\FOOTER.TXT\r\nNo description yet\r\nY\r\n");
    dir_.MakeDir("out");
  }

  // The program as the scripts start it: FBB unset, the display chosen as
  // `environment` makes it (by default: the terminal display forced), its
  // own files in the test's folder.
  std::string Program(const std::string& environment = "VORLANE_DISPLAY=terminal") const {
    // env takes its -u options before the variables it sets.
    return "env -u FBB -u VORLANE_DISPLAY " + environment + " VORLANE_LOG_DIR=" + Quoted(dir_.Path("logs")) + " " +
           Quoted(VORLANE_BINARY);
  }

  // A script for the pane: notes the terminal's modes, runs `run` (a command
  // line that leaves the program's exit code in $code), notes the code and the
  // modes again, then does `after` (by default: a shell prompt of its own,
  // "PROMPT$ ", then waits). The shell ignores the Ctrl-C meant for the
  // program; no core files are written.
  std::string Script(const std::string& run, const std::string& after = "printf 'PROMPT$ '\nexec sleep 600\n") const {
    return dir_.WriteFile("out/run.sh",
                          "stty -a > " + Quoted(dir_.Path("out/stty-before")) + "\nulimit -c 0\ntrap : INT\n" + run +
                              "\necho $code > " + Quoted(dir_.Path("out/code.tmp")) + "\nstty -a > " +
                              Quoted(dir_.Path("out/stty-after")) + " 2>/dev/null\nmv " +
                              Quoted(dir_.Path("out/code.tmp")) + " " + Quoted(dir_.Path("out/code")) + "\n" + after);
  }
  std::string PaneCommand(const std::string& script) const { return "bash " + Quoted(script); }
  std::string Bbs() const { return dir_.Path("bbs"); }

  // Waits for the key prompt of the run at the top left of a pane of at
  // least 80x25, and checks the screen then.
  void WaitForTheKeyPrompt(const TmuxPane& pane) {
    ASSERT_TRUE(WaitUntil([&] {
      const auto screen = pane.Screen();
      return screen.size() > 23 && screen[23] == "[Any key to continue]";
    })) << "the prompt never came";
    const auto screen = pane.Screen();
    EXPECT_EQ(screen[21], "INIT.SRV not found");
    EXPECT_EQ(screen[22], "Check your FBB environment!");
    for (int row = 0; row < 21; ++row) EXPECT_EQ(screen[row], "") << "row " << row << ": cleared screen";
    EXPECT_EQ(pane.Show("#{cursor_flag}"), "0") << "the cursor is hidden on the emulated screen";
  }

  // The program's exit code; -1 when it does not end within 60 s.
  int WaitForExitCode() {
    // A normal end runs the closing show first (some 18 s).
    if (!WaitUntil([&] { return dir_.Exists("out/code"); }, 60)) return -1;
    return std::stoi(dir_.ReadFile("out/code"));
  }

  // The terminal's modes as stty shows them, without its size.
  std::string Modes(const std::string& file) {
    const std::string all = dir_.ReadFile(file);
    return all.substr(std::min(all.size(), all.find('\n') + 1));
  }

  void ExpectTheTerminalUsableAgain(const TmuxPane& pane) {
    EXPECT_EQ(Modes("out/stty-after"), Modes("out/stty-before")) << "terminal modes restored";
    EXPECT_TRUE(WaitUntil([&] { return pane.Show("#{cursor_flag}") == "1"; })) << "cursor visible";
  }

  // The row where the three lines of the message stand, or -1.
  static int MessageRow(const std::vector<std::string>& screen) {
    for (size_t row = 0; row + 2 < screen.size(); ++row) {
      if (screen[row] == "INIT.SRV not found" && screen[row + 1] == "Check your FBB environment!" &&
          screen[row + 2] == "[Any key to continue]") {
        return static_cast<int>(row);
      }
    }
    return -1;
  }

  TempDir dir_;
};

}  // namespace vorlane::testing
