#pragma once
// The warnings of a run: lines on the host's standard error, "vorlane: "
// and the text, after which the run goes on (a drive that is not there, a
// label file put back). While a terminal display shows the screen on the
// terminal standard error goes to, they wait for the display's end and come
// below its last screen, where they can be read.

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class WarningLines {
 public:
  explicit WarningLines(int err_fd) : err_fd_(err_fd) {}

  // Keeps the lines from now on instead of writing them (a terminal display
  // took over the terminal of err_fd).
  void Hold() { holding_ = true; }
  // One warning, CP437 text without its line end: shown in UTF-8, every
  // control byte as its glyph.
  void Add(std::string_view cp437);
  // Writes what was kept, and every later line at once.
  void Release();

  // Every warning of the run so far, as written (for the run's own record).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  int err_fd_;
  bool holding_ = false;
  size_t written_ = 0;
  std::vector<std::string> lines_;
};

// Whether a terminal display on out_fd shares its terminal with err_fd, so
// that warnings must wait for its end.
bool SharesTerminal(int out_fd, int err_fd);

}  // namespace vorlane
