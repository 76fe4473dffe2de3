#include "platform/display_none.h"

#include <unistd.h>

#include <cerrno>

#include "platform/keyboard.h"
#include "platform/plain_text.h"
#include "platform/terminal_io.h"

namespace vorlane {

void NoneDisplay::LineOutput(std::string_view cp437) { WriteAll(out_fd_, PlainLineToUtf8(cp437)); }

int NoneDisplay::WaitKey() {
  WriteAll(out_fd_, TextScreenLines(vga_));
  for (;;) {
    unsigned char byte;
    const ssize_t n = read(in_fd_, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) {
      CheckBreak();
      continue;
    }
    return -1;  // end of input, or none to read
  }
}

}  // namespace vorlane
