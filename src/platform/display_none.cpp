#include "platform/display_none.h"

#include <unistd.h>

#include "platform/console_io.h"
#include "platform/plain_text.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_signals.h"

namespace vorlane {

void NoneDisplay::LineOutput(std::string_view cp437) {
  if (err_fd_ >= 0) WriteAll(err_fd_, PlainLineToUtf8(cp437));
}

void NoneDisplay::HostLine(HostStream stream, std::string_view utf8) {
  WriteLineTo(stream == HostStream::Out ? out_fd_ : err_fd_, utf8);
}

int NoneDisplay::WaitKey(int prompt_row) {
  // Keys come only from a terminal: standard input may go to a log while
  // they come from a terminal (vorlane | tee log), but a pipe, a file or
  // /dev/null, as under cron, has nobody behind it. A prompt that cannot be
  // answered is not printed, and nothing waits.
  const bool answerable = in_fd_ >= 0 && isatty(in_fd_);
  if (err_fd_ >= 0) WriteAll(err_fd_, TextScreenLines(vga_, answerable ? -1 : prompt_row));
  if (!answerable) return -1;
  // A key is then one key press, not a line.
  TerminalModes modes(in_fd_);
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
