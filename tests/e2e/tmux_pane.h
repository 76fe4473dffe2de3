#pragma once
// A real terminal for end-to-end tests: a tmux pane on a tmux server of its
// own (nothing of the user's tmux is touched), read back as its user would
// see it.

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlane::testing {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline bool TmuxInstalled() { return !RunCommand("tmux -V 2>/dev/null").empty(); }

// Polls until the condition holds; false when it never does within 20 s.
inline bool WaitUntil(const std::function<bool()>& condition, int seconds = 20) {
  for (int attempt = 0; attempt < seconds * 20; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

inline void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class TmuxPane {
 public:
  // Runs command (a shell command line) in a pane of columns x rows, in directory.
  TmuxPane(const std::string& directory, const std::string& command, int columns = 80, int rows = 30) {
    static int sessions = 0;
    socket_ = "vorlane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    RunCommand(Tmux() + " -f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
               std::to_string(rows) + " -c " + Quoted(directory) + " " + Quoted(command) + " 2>&1");
  }
  ~TmuxPane() { RunCommand(Tmux() + " kill-server 2>/dev/null"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's rows, trailing blanks cut.
  std::vector<std::string> Screen() const {
    std::vector<std::string> lines;
    std::istringstream in(RunCommand(Tmux() + " capture-pane -p"));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
  }
  // The row that shows exactly this text, or -1.
  int RowOf(const std::string& text) const {
    const auto screen = Screen();
    for (size_t row = 0; row < screen.size(); ++row) {
      if (screen[row] == text) return static_cast<int>(row);
    }
    return -1;
  }
  std::string Show(const std::string& format) const {
    std::string value = RunCommand(Tmux() + " display -p " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void SendKeys(const std::string& keys) const { RunCommand(Tmux() + " send-keys " + keys); }
  void Resize(int columns, int rows) const {
    RunCommand(Tmux() + " resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // Closes the terminal: the pane's processes get SIGHUP.
  void KillPane() const { RunCommand(Tmux() + " kill-pane 2>/dev/null"); }

  // The process of `binary` running under the pane's shell, or -1.
  pid_t ProcessOf(const std::string& binary) const {
    const std::string shell = Show("#{pane_pid}");
    if (shell.empty()) return -1;
    std::vector<pid_t> to_visit = {static_cast<pid_t>(std::stol(shell))};
    while (!to_visit.empty()) {
      const pid_t pid = to_visit.back();
      to_visit.pop_back();
      char exe[PATH_MAX];
      const std::string link = "/proc/" + std::to_string(pid) + "/exe";
      const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
      if (n > 0 && std::string(exe, static_cast<size_t>(n)) == binary) return pid;
      std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
      for (pid_t child; children >> child;) to_visit.push_back(child);
    }
    return -1;
  }

 private:
  std::string Tmux() const { return "tmux -L " + socket_; }
  std::string socket_;
};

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
  // `environment` makes it (by default: the terminal display forced).
  static std::string Program(const std::string& environment = "VORLANE_DISPLAY=terminal") {
    return "env -u FBB -u VORLANE_DISPLAY " + environment + " " + Quoted(VORLANE_BINARY);
  }

  // A script for the pane: notes the terminal's modes, runs `run` (a command
  // line that leaves the program's exit code in $code), notes the code and the
  // modes again, then does `after` (by default: a shell prompt of its own,
  // "PROMPT$ ", then waits). The shell ignores the Ctrl-C meant for the
  // program; no core files are written.
  std::string Script(const std::string& run,
                     const std::string& after = "printf 'PROMPT$ '\nexec sleep 600\n") const {
    return dir_.WriteFile("out/run.sh", "stty -a > " + Quoted(dir_.Path("out/stty-before")) +
                                            "\nulimit -c 0\ntrap : INT\n" + run + "\necho $code > " +
                                            Quoted(dir_.Path("out/code.tmp")) + "\nstty -a > " +
                                            Quoted(dir_.Path("out/stty-after")) + " 2>/dev/null\nmv " +
                                            Quoted(dir_.Path("out/code.tmp")) + " " +
                                            Quoted(dir_.Path("out/code")) + "\n" + after);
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
