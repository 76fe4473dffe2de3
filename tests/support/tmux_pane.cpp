/*
 * Drives a private tmux server by building shell command lines and reading what they print. Tmux()
 * puts the object's socket name in front of each tmux command, so the constructor, the queries and
 * the destructor all address the same server. Captured screens are split into lines, which the
 * free functions then search for text or replay for colours.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vorlane::testing {
namespace {

std::vector<std::string> Lines(const std::string& text, bool trim) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line becomes
    // empty.
    lines.push_back(trim ? line.substr(0, line.find_last_not_of(' ') + 1) : line);
  }
  return lines;
}

}  // namespace

// Reads until the command's output closes, then pclose waits for it to end. The exit status is
// dropped, so a command that cannot start and one that prints nothing both give an empty string.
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

bool TmuxInstalled() { return !RunCommand("tmux -V 2>/dev/null").empty(); }

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
  // quote and opens them again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxPane::TmuxPane(const std::string& directory, const std::string& command, int columns, int rows) {
  static int sessions = 0;
  // The process id keeps test programs running at the same time apart, and the counter keeps the
  // panes within one program apart.
  socket_ = "vorlane-pane-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  // With /dev/null as its configuration the server ignores the user's settings, and -d lets the
  // command return without attaching a terminal.
  RunCommand(Tmux() + " -f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " -c " + ShellQuoted(directory) + " " + ShellQuoted(command) + " 2>&1");
}

TmuxPane::~TmuxPane() { RunCommand(Tmux() + " kill-server 2>/dev/null"); }

std::vector<std::string> TmuxPane::Screen() const { return Lines(RunCommand(Tmux() + " capture-pane -p"), true); }

// Lines stay untrimmed here, since trailing blanks can carry a background colour.
std::vector<std::string> TmuxPane::ScreenWithAttributes() const {
  return Lines(RunCommand(Tmux() + " capture-pane -p -e"), false);
}

int TmuxPane::RowOf(const std::string& text) const {
  const auto screen = Screen();
  for (size_t row = 0; row < screen.size(); ++row) {
    if (screen[row] == text) return static_cast<int>(row);
  }
  return -1;
}

std::string TmuxPane::Show(const std::string& format) const {
  std::string value = RunCommand(Tmux() + " display -p " + ShellQuoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The keys go to the shell unquoted, so "Down Enter" sends two keys; a key with a special meaning
// to the shell must come already quoted.
void TmuxPane::SendKeys(const std::string& keys) const { RunCommand(Tmux() + " send-keys " + keys); }

void TmuxPane::Resize(int columns, int rows) const {
  RunCommand(Tmux() + " resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::KillPane() const { RunCommand(Tmux() + " kill-pane 2>/dev/null"); }

// Walks the process tree from the pane's own process, using to_visit as a stack. The binary must
// be given as the absolute, symlink-free path that /proc shows for its exe link. A process that
// ends during the walk just yields no link and no children.
pid_t TmuxPane::ProcessOf(const std::string& binary) const {
  const std::string shell = Show("#{pane_pid}");
  if (shell.empty()) return -1;
  std::vector<pid_t> to_visit = {static_cast<pid_t>(std::stol(shell))};
  while (!to_visit.empty()) {
    const pid_t pid = to_visit.back();
    to_visit.pop_back();
    char exe[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (n > 0 && std::string(exe, static_cast<size_t>(n)) == binary) return pid;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; children >> child;) to_visit.push_back(child);
  }
  return -1;
}

int RowHolding(const std::vector<std::string>& screen, const std::string& text) {
  for (size_t row = 0; row < screen.size(); ++row) {
    if (screen[row].find(text) != std::string::npos) return static_cast<int>(row);
  }
  return -1;
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Replays the colour sequences from row 0 up to the text, so a look set on an earlier line still
// counts. Gives nullopt when the row does not hold the text or lies beyond the capture's last line
// only if no row is reached.
std::optional<Look> LookOf(const std::vector<std::string>& with_attributes, int row, const std::string& text) {
  Look look;
  for (int r = 0; r <= row && r < static_cast<int>(with_attributes.size()); ++r) {
    const std::string& line = with_attributes[r];
    const size_t stop = r == row ? line.find(text) : line.size();
    if (r == row && stop == std::string::npos) return std::nullopt;
    for (size_t at = line.find("\x1b["); at < stop; at = line.find("\x1b[", at + 1)) {
      // The first final letter ends the sequence; only those ending in 'm' set colours or
      // attributes, and the others are passed over.
      const size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", at + 2);
      if (end == std::string::npos || line[end] != 'm') continue;
      std::vector<std::string> params;
      std::string param;
      for (size_t i = at + 2; i <= end; ++i) {
        // The closing 'm' also ends a parameter, so "0;5" gives "0" and "5", and a sequence
        // without parameters gives one empty string, which counts as a reset.
        if (line[i] == ';' || i == end) {
          params.push_back(param);
          param.clear();
        } else {
          param += line[i];
        }
      }
      for (size_t i = 0; i < params.size(); ++i) {
        const std::string& p = params[i];
        if (p.empty() || p == "0")
          look = Look{};
        else if (p == "5")
          look.blink = true;
        else if (p == "25")
          look.blink = false;
        else if (p == "39")
          look.foreground = "default";
        else if (p == "49")
          look.background = "default";
        else if ((p == "38" || p == "48") && i + 1 < params.size()) {
          // An indexed colour takes two more parameters and a 24-bit one takes four: 38;5;4 is
          // kept as "5;4;" and 38;2;255;0;0 as "2;255;0;0;". Skipping them afterwards keeps the
          // inner 5 from being read as blink.
          const size_t count = params[i + 1] == "5" ? 2 : 4;
          std::string colour;
          for (size_t k = i + 1; k <= i + count && k < params.size(); ++k) colour += params[k] + ";";
          (p == "38" ? look.foreground : look.background) = colour;
          i += count;
        }
      }
    }
  }
  return look;
}

std::string TmuxPane::Tmux() const { return "tmux -L " + socket_; }

}  // namespace vorlane::testing
