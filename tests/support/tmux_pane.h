#pragma once
// A real terminal for tests: a tmux pane of a given size on a tmux server of
// its own (nothing of the user's tmux is touched), running a command line;
// read back as its user sees it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/wait_until.h"

namespace vorlane::testing {

// Whether tmux can be run here.
bool TmuxInstalled();

// The text quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text);
inline std::string Quoted(const std::string& text) { return ShellQuoted(text); }
// What a shell command line printed.
std::string RunCommand(const std::string& command);

// The first row holding the text, or -1.
int RowHolding(const std::vector<std::string>& screen, const std::string& text);
std::string Repeated(const std::string& piece, int times);

// The look of the first cell of a text on a line of `capture-pane -e`
// output: tmux carries colours and attributes from line to line, so the
// sequences are followed from the first line on. A text whose cells change
// colour holds sequences itself: look for its first word.
struct Look {
  bool blink = false;
  std::string foreground = "default", background = "default";
};
std::optional<Look> LookOf(const std::vector<std::string>& with_attributes, int row, const std::string& text);

class TmuxPane {
 public:
  // Runs command (a shell command line) in a pane of columns x rows, in directory.
  TmuxPane(const std::string& directory, const std::string& command, int columns = 80, int rows = 30);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's lines as UTF-8 text, trailing blanks cut.
  std::vector<std::string> Screen() const;
  // The same with the colours and attributes as escape sequences (tmux carries
  // them from one line on to the next).
  std::vector<std::string> ScreenWithAttributes() const;
  // The row that shows exactly this text, or -1.
  int RowOf(const std::string& text) const;
  // A tmux format (#{cursor_x}, #{cursor_flag}, ...) evaluated for the pane.
  std::string Show(const std::string& format) const;
  void SendKeys(const std::string& keys) const;
  void Resize(int columns, int rows) const;
  // Closes the terminal: the pane's processes get SIGHUP.
  void KillPane() const;
  // The process of `binary` running under the pane's shell, or -1.
  pid_t ProcessOf(const std::string& binary) const;

 private:
  std::string Tmux() const;
  std::string socket_;
};

}  // namespace vorlane::testing
