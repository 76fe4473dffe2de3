// Ctrl-Break: the signals that request a break.

#include "platform/ctrl_break.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlane {
namespace {

// An ignored signal was meant to be: the run does not take it over.
TEST(BreakHandlersTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    signal(SIGINT, SIG_DFL);
    InstallBreakHandlers();
    struct sigaction hup {
    }, interrupt{};
    sigaction(SIGHUP, nullptr, &hup);
    sigaction(SIGINT, nullptr, &interrupt);
    _exit(hup.sa_handler == SIG_IGN && interrupt.sa_handler != SIG_DFL ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vorlane
