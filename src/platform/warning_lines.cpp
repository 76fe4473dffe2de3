#include "platform/warning_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/console_io.h"
#include "platform/plain_text.h"

namespace vorlane {

void WarningLines::Add(std::string_view cp437) {
  // A line end inside the text would start a line that is no warning.
  std::string line = "vorlane: ";
  for (char c : cp437) line += (c == '\r' || c == '\n' || c == '\b') ? ' ' : c;
  lines_.push_back(PlainLineToUtf8(line) + "\n");
  if (!holding_) Release();
}

void WarningLines::Release() {
  holding_ = false;
  for (; written_ < lines_.size(); ++written_) WriteAll(err_fd_, lines_[written_]);
}

bool SharesTerminal(int out_fd, int err_fd) {
  if (!isatty(err_fd)) return false;
  struct stat out, err;
  return fstat(out_fd, &out) == 0 && fstat(err_fd, &err) == 0 && out.st_rdev == err.st_rdev;
}

}  // namespace vorlane
