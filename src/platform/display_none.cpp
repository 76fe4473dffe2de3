#include "platform/display_none.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/console_io.h"
#include "platform/plain_text.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_signals.h"

namespace vorlane {
namespace {

bool IsNullDevice(int fd) {
  struct stat out, null;
  return fstat(fd, &out) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(out.st_mode) && S_ISCHR(null.st_mode) &&
         out.st_rdev == null.st_rdev;
}

}  // namespace

NoneDisplay::NoneDisplay(const VideoHardware& vga, int in_fd, int out_fd)
    : vga_(vga), in_fd_(in_fd), out_fd_(out_fd), output_kept_(!IsNullDevice(out_fd)) {}

void NoneDisplay::LineOutput(std::string_view cp437) { WriteAll(out_fd_, PlainLineToUtf8(cp437)); }

int NoneDisplay::WaitKey() {
  WriteAll(out_fd_, TextScreenLines(vga_));
  // Standard output may go to a log while the keys come from a terminal
  // (vorlane | tee log): a key is then one key press, not a line.
  TerminalModes modes(isatty(in_fd_) ? in_fd_ : -1);
  KeyModeForWait key_mode(modes);
  return WaitForKeyPress(in_fd_, [&modes] {
    if (TerminalWasResumed()) {
      ClearTerminalResumed();
      modes.TakeAgain();
    }
    return 50;
  });
}

}  // namespace vorlane
