// Ctrl-C (SIGINT) and SIGTERM while the program waits for a key: the run ends
// through the exit handler with code 255 and only its empty line.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::TempDir;

struct Interrupted {
  int exit_code = -1;
  std::string out;
};

// Starts the binary in dir with an open standard input, waits until it shows
// the INIT.SRV key prompt, sends the signal and collects the rest.
Interrupted InterruptAtKeyWait(const TempDir& dir, int signal_number) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    close(in_pipe[1]);
    close(out_pipe[0]);
    testing::ExecVorlaneInChild(dir.path());
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  Interrupted result;
  bool signalled = false;
  // Reads until the program closes its output (or ten seconds pass).
  for (int waited = 0; waited < 200; ++waited) {
    pollfd fd{out_pipe[0], POLLIN, 0};
    if (poll(&fd, 1, 50) > 0) {
      char buffer[512];
      const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
      if (n <= 0) break;
      result.out.append(buffer, static_cast<size_t>(n));
    }
    if (!signalled && result.out.find("[Any key to continue]\n") != std::string::npos) {
      kill(pid, signal_number);
      signalled = true;
    }
  }
  close(in_pipe[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out_pipe[0]);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

TEST(BreakEndToEnd, SignalsEndTheRunWithCode255) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    TempDir dir;
    dir.WriteFile("VORLANE.CFG", "LIST.TXT\nFOOTER.TXT\nNo description\nN\n");
    const Interrupted result = InterruptAtKeyWait(dir, signal_number);
    EXPECT_EQ(result.exit_code, 255) << signal_number;
    EXPECT_EQ(result.out, "INIT.SRV not found\nCheck your FBB environment!\n[Any key to continue]\n\n")
        << signal_number;
  }
}

// A log reader on standard output that has gone away: the run carries on to
// its own end (here: no VORLANE.CFG, code 1) instead of dying of SIGPIPE.
TEST(BreakEndToEnd, AClosedOutputPipeDoesNotEndTheRun) {
  TempDir dir;
  int out_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  close(out_pipe[0]);  // nobody will ever read
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // whatever the test runner chose
    dup2(out_pipe[1], 1);
    testing::ExecVorlaneInChild(dir.path());
  }
  close(out_pipe[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vorlane
