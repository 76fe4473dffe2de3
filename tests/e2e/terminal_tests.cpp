// The real binary on a real terminal: tmux gives it an 80x30 pane, and the
// pane is read back as its user would see it. The run is the one that stops
// early (VORLANE.CFG present, no INIT.SRV, FBB unset): the terminal display
// takes over, shows the message on the emulated screen and waits for a key.
// Afterwards the terminal must be as usable as before: the same modes, the
// cursor visible.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/installation.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::TempDir;

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  return lines;
}

// Polls until the condition holds; false when it never does within the time.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 20) {
  for (int attempt = 0; attempt < seconds * 20; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// One tmux server of its own, so nothing of the user's tmux is touched.
class TmuxPane {
 public:
  TmuxPane(const std::string& directory, const std::string& script) {
    static int sessions = 0;
    socket_ = "vorlane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    RunCommand(Tmux() + " -f /dev/null new-session -d -x 80 -y 30 -c " + Quoted(directory) + " " +
               Quoted("bash " + Quoted(script)) + " 2>&1");
  }
  ~TmuxPane() { RunCommand(Tmux() + " kill-server 2>/dev/null"); }

  std::vector<std::string> Screen() const { return Lines(RunCommand(Tmux() + " capture-pane -p")); }
  std::string Show(const std::string& format) const {
    std::string value = RunCommand(Tmux() + " display -p " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void SendKeys(const std::string& keys) const { RunCommand(Tmux() + " send-keys " + keys); }

 private:
  std::string Tmux() const { return "tmux -L " + socket_; }
  std::string socket_;
};

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCommand("tmux -V 2>/dev/null").empty()) GTEST_SKIP() << "tmux is not installed";
    dir_.WriteFile("bbs/VORLANE.CFG", "C:\\FILES.LST\r\nC:\\FOOTER.TXT\r\nNo description yet\r\nY\r\n");
    dir_.MakeDir("out");
    // The shell keeps running after the program (and ignores the Ctrl-C
    // meant for it), so the terminal can be looked at afterwards.
    script_ = dir_.WriteFile("out/run.sh", "stty -a > " + Quoted(dir_.Path("out/stty-before")) +
                                               "\n"
                                               "trap : INT\n"
                                               "env -u FBB VORLANE_DISPLAY=terminal " +
                                               Quoted(VORLANE_BINARY) +
                                               "\n"
                                               "echo $? > " +
                                               Quoted(dir_.Path("out/code.tmp")) +
                                               "\n"
                                               "stty -a > " +
                                               Quoted(dir_.Path("out/stty-after")) +
                                               "\n"
                                               "mv " +
                                               Quoted(dir_.Path("out/code.tmp")) + " " +
                                               Quoted(dir_.Path("out/code")) +
                                               "\n"
                                               "exec sleep 600\n");
  }

  // Starts the run and waits for its key prompt; checks the screen shown then.
  void StartAndWaitForTheKeyPrompt(TmuxPane& pane) {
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

  // A normal end shows the closing screen first (some 17 s).
  int WaitForExitCode() {
    if (!WaitUntil([&] { return dir_.Exists("out/code"); }, 60)) return -1;
    return std::stoi(dir_.ReadFile("out/code"));
  }

  void ExpectTheTerminalUsableAgain(const TmuxPane& pane) {
    EXPECT_EQ(dir_.ReadFile("out/stty-after"), dir_.ReadFile("out/stty-before")) << "terminal modes restored";
    EXPECT_EQ(pane.Show("#{cursor_flag}"), "1") << "cursor visible";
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
  std::string script_;
};

TEST_F(TerminalEndToEnd, AKeyEndsTheRunWithCode1AndItsReportOnTheLastScreen) {
  TmuxPane pane(dir_.Path("bbs"), script_);
  StartAndWaitForTheKeyPrompt(pane);
  pane.SendKeys("x");
  EXPECT_EQ(WaitForExitCode(), 1);

  const auto screen = pane.Screen();
  const int row = MessageRow(screen);
  ASSERT_GE(row, 0) << "the last screen stays standing";
  EXPECT_EQ(screen[row + 3], "Run-Time Error 1: Invalid function number.");
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalEndToEnd, CtrlCEndsTheRunWithCode255AndRestoresTheTerminal) {
  TmuxPane pane(dir_.Path("bbs"), script_);
  StartAndWaitForTheKeyPrompt(pane);
  pane.SendKeys("C-c");
  EXPECT_EQ(WaitForExitCode(), 255);

  const auto screen = pane.Screen();
  const int row = MessageRow(screen);
  ASSERT_GE(row, 0) << "the last screen stays standing";
  for (const auto& line : screen)
    EXPECT_EQ(line.find("Run-Time Error"), std::string::npos) << "255 has no text";
  ExpectTheTerminalUsableAgain(pane);
}

TEST_F(TerminalEndToEnd, ANormalEndLeavesTheTerminalUsable) {
  // A small installation on the current drive: four labelled files, the list beside them.
  dir_.WriteFile("bbs/VORLANE.CFG", "YAPP\\FILES.LST\r\nFOOTER.TXT\r\nNo description yet\r\nY\r\n");
  dir_.WriteFile("bbs/INIT.SRV", "PA0ZEB\r\n2\r\n3\r\n4\r\nSYSTEM\r\n6\r\n7\r\nYAPP\\\r\n9\r\n10\r\n11\r\nPA3SYS\r\n");
  dir_.WriteFile("bbs/SYSTEM/YAPPLBL.DAT", testing::LabelFileBytes({{"A:\\F1", "one"}, {"A:\\F2", "two"},
                                                                   {"A:\\F3", "three"}, {"A:\\F4", "four"}}));
  for (const char* name : {"F1", "F2", "F3", "F4"}) dir_.WriteFile(std::string("bbs/YAPP/") + name, name);
  TmuxPane pane(dir_.Path("bbs"), script_);
  EXPECT_EQ(WaitForExitCode(), 0);
  for (const auto& line : pane.Screen())
    EXPECT_EQ(line.find("Run-Time Error"), std::string::npos) << "a normal end has no report text";
  ExpectTheTerminalUsableAgain(pane);
}

}  // namespace
}  // namespace vorlane
