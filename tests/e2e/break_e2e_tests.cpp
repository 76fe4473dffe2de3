// Ctrl-C (SIGINT) and SIGTERM while the program waits for a key: the run ends
// through the exit handler with code 255 and only its empty line. With no
// display a key wait waits only when a terminal can answer it: the keys come
// from a pseudo terminal here, the output goes to pipes (vorlane | tee log).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/pseudo_terminal.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::TempDir;

struct Interrupted {
  int exit_code = -1;
  std::string out, err;
};

// Starts the binary in dir with a terminal on standard input, waits until it
// shows the INIT.SRV key prompt, sends the signal and collects the rest.
Interrupted InterruptAtKeyWait(const TempDir& dir, int signal_number) {
  testing::PseudoTerminal keys;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(keys.fd(), 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    testing::ExecVorlaneInChild(dir.path());
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  Interrupted result;
  bool signalled = false;
  // Reads until the program closes its error output (or ten seconds pass).
  for (int waited = 0; waited < 200; ++waited) {
    pollfd fds[2] = {{err_pipe[0], POLLIN, 0}, {out_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, 50) > 0) {
      char buffer[512];
      if (fds[1].revents & POLLIN) {
        const ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
        if (n > 0) result.out.append(buffer, static_cast<size_t>(n));
      }
      if (fds[0].revents & (POLLIN | POLLHUP)) {
        const ssize_t n = read(err_pipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.err.append(buffer, static_cast<size_t>(n));
      }
    }
    if (!signalled && result.err.find("[Any key to continue]\n") != std::string::npos) {
      kill(pid, signal_number);
      signalled = true;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(out_pipe[0]);
  close(err_pipe[0]);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

TEST(BreakEndToEnd, SignalsEndTheRunWithCode255) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    TempDir dir;
    dir.WriteFile("VORLANE.CFG", "LIST.TXT\nFOOTER.TXT\nNo description\nN\n");
    const Interrupted result = InterruptAtKeyWait(dir, signal_number);
    EXPECT_EQ(result.exit_code, 255) << signal_number;
    EXPECT_EQ(result.err, "INIT.SRV not found\nCheck your FBB environment!\n[Any key to continue]\n\n")
        << signal_number;
    EXPECT_EQ(result.out, "") << signal_number;
  }
}

// A log reader on standard output and error that has gone away: the run
// carries on to its own end (here: no VORLANE.CFG, code 1, its messages
// lost) instead of dying of SIGPIPE.
TEST(BreakEndToEnd, AClosedOutputPipeDoesNotEndTheRun) {
  TempDir dir;
  int out_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  close(out_pipe[0]);  // nobody will ever read
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // whatever the test runner chose
    dup2(out_pipe[1], 1);
    dup2(out_pipe[1], 2);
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
