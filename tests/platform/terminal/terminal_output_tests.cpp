// Output that never waits: what a full pipe, a reader that goes away and a
// descriptor shared with the shell do to it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal_output.h"

namespace vorlane {
namespace {

std::string ReadAvailable(int fd) {
  std::string data;
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<size_t>(n));
  fcntl(fd, F_SETFL, flags);
  return data;
}

TEST(TerminalOutputTest, AFullPipeQueuesWithoutWaitingAndTheSharedDescriptorStaysBlocking) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    TerminalOutput out = TerminalOutput::ForDescriptor(fds[1]);
    std::string sent;
    for (int i = 0; sent.size() < 300000; ++i) {
      const std::string chunk = std::to_string(i) + std::string(1000, 'x') + "\n";
      out.text() += chunk;
      sent += chunk;
    }
    EXPECT_FALSE(out.Flush()) << "the pipe holds less than that";
    EXPECT_TRUE(out.pending());
    EXPECT_FALSE(fcntl(fds[1], F_GETFL) & O_NONBLOCK) << "the shell's descriptor is left alone";
    std::string received;
    while (out.pending()) {
      received += ReadAvailable(fds[0]);
      out.Flush();
    }
    received += ReadAvailable(fds[0]);
    EXPECT_EQ(received, sent) << "everything, in order";
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(TerminalOutputTest, ADescriptorThatCannotBeOpenedAnewIsNonBlockingOnlyWhileInUse) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  {
    TerminalOutput out = TerminalOutput::ForDescriptor(fds[1]);
    EXPECT_EQ(out.shared_flags_fd(), fds[1]);
    EXPECT_TRUE(fcntl(fds[1], F_GETFL) & O_NONBLOCK);
    out.text() += std::string(1 << 22, 'x');
    EXPECT_FALSE(out.Flush()) << "a full socket does not hold up the work";
  }
  EXPECT_FALSE(fcntl(fds[1], F_GETFL) & O_NONBLOCK) << "flags put back";
  close(fds[0]);
  close(fds[1]);
}

TEST(TerminalOutputTest, AReaderThatWentAwayDropsTheOutput) {
  const auto previous = signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  {
    TerminalOutput out = TerminalOutput::ForDescriptor(fds[1]);
    out.text() += "lost";
    EXPECT_TRUE(out.Flush());
    EXPECT_TRUE(out.gone());
    EXPECT_FALSE(out.pending());
  }
  close(fds[1]);
  signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace vorlane
