#include "platform/display_none.h"

#include <unistd.h>

#include "platform/console_io.h"
#include "platform/plain_text.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_signals.h"

namespace vorlane {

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
