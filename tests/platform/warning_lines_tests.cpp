// The run's warnings on standard error: one line each, in UTF-8, no control
// byte of a path reaching the terminal; held while a terminal display
// shares that terminal, then written below its last screen.

#include "platform/warning_lines.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vorlane {
namespace {

std::string Written(int fd) {
  std::string data(4096, '\0');
  const ssize_t n = pread(fd, data.data(), data.size(), 0);
  data.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return data;
}

TEST(WarningLinesTest, EachWarningIsOneLineOfText) {
  const int fd = memfd_create("warnings", 0);
  WarningLines warnings(fd);
  warnings.Add("drive D: (/srv/bbs/d) is not there: its 12 labels are kept");
  warnings.Add("C:\\\xE9T\xC9\\ has\r\na break\x1B]0;and an escape");
  EXPECT_EQ(Written(fd),
            "vorlane: drive D: (/srv/bbs/d) is not there: its 12 labels are kept\n"
            "vorlane: C:\\\xCE\x98T\xE2\x95\x94\\ has  a break\xE2\x86\x90]0;and an escape\n");
  EXPECT_EQ(warnings.lines().size(), 2u);
  close(fd);
}

TEST(WarningLinesTest, HeldWarningsComeWhenReleased) {
  const int fd = memfd_create("warnings", 0);
  WarningLines warnings(fd);
  warnings.Hold();
  warnings.Add("first");
  EXPECT_EQ(Written(fd), "");
  warnings.Release();
  warnings.Add("second");
  EXPECT_EQ(Written(fd), "vorlane: first\nvorlane: second\n");
  close(fd);
}

TEST(WarningLinesTest, OnlyATerminalIsShared) {
  const int fd = memfd_create("warnings", 0);
  EXPECT_FALSE(SharesTerminal(1, fd));
  close(fd);
}

}  // namespace
}  // namespace vorlane
