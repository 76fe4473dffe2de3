#pragma once
// A tmux pane of a given size on a tmux server of its own (nothing of the
// user's tmux is touched), running a script; read back as its user sees it.

#include <functional>
#include <string>
#include <vector>

namespace vorlane::testing {

// Whether tmux can be run here.
bool TmuxInstalled();

// Polls every 50 ms until the condition holds; false when it never does in time.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 20);

// The text quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text);

class TmuxPane {
 public:
  TmuxPane(const std::string& directory, const std::string& script, int columns, int rows);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's lines as UTF-8 text, trailing blanks cut.
  std::vector<std::string> Screen() const;
  // The same with the colours and attributes as escape sequences (tmux carries
  // them from one line on to the next).
  std::vector<std::string> ScreenWithAttributes() const;
  // A tmux format (#{cursor_x}, #{cursor_flag}, ...) evaluated for the pane.
  std::string Show(const std::string& format) const;
  void SendKeys(const std::string& keys) const;

 private:
  std::string Tmux() const;
  std::string socket_;
};

}  // namespace vorlane::testing
