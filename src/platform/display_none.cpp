#include "platform/display_none.h"


#include <unistd.h>

#include <cerrno>

#include "platform/console_io.h"
#include "platform/keyboard.h"
#include "platform/plain_text.h"

namespace vorlane {

void NoneDisplay::LineOutput(std::string_view cp437) { WriteAll(out_fd_, PlainLineToUtf8(cp437)); }

int NoneDisplay::WaitKey() {
  WriteAll(out_fd_, TextScreenLines(vga_));
  return WaitForInputByte(in_fd_);
}

}  // namespace vorlane
