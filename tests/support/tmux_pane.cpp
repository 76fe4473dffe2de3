#include "support/tmux_pane.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace vorlane::testing {
namespace {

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

std::vector<std::string> Lines(const std::string& text, bool trim) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(trim ? line.substr(0, line.find_last_not_of(' ') + 1) : line);
  }
  return lines;
}

}  // namespace

bool TmuxInstalled() { return !RunCommand("tmux -V 2>/dev/null").empty(); }

bool WaitUntil(const std::function<bool()>& condition, int seconds) {
  for (int attempt = 0; attempt < seconds * 20; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxPane::TmuxPane(const std::string& directory, const std::string& script, int columns, int rows) {
  static int sessions = 0;
  socket_ = "vorlane-pane-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  RunCommand(Tmux() + " -f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " -c " + ShellQuoted(directory) + " " +
             ShellQuoted("bash " + ShellQuoted(script)) + " 2>&1");
}

TmuxPane::~TmuxPane() { RunCommand(Tmux() + " kill-server 2>/dev/null"); }

std::vector<std::string> TmuxPane::Screen() const { return Lines(RunCommand(Tmux() + " capture-pane -p"), true); }

std::vector<std::string> TmuxPane::ScreenWithAttributes() const {
  return Lines(RunCommand(Tmux() + " capture-pane -p -e"), false);
}

std::string TmuxPane::Show(const std::string& format) const {
  std::string value = RunCommand(Tmux() + " display -p " + ShellQuoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

void TmuxPane::SendKeys(const std::string& keys) const { RunCommand(Tmux() + " send-keys " + keys); }

std::string TmuxPane::Tmux() const { return "tmux -L " + socket_; }

}  // namespace vorlane::testing
