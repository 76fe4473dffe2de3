#include "measured_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace vorlane::bench {

ChildRun RunMeasured(const std::vector<std::string>& argv, const std::string& out_path) {
  std::vector<std::string> launcher = {"/proc/self/exe", std::string(kLaunchFlag), out_path};
  launcher.insert(launcher.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (std::string& arg : launcher) args.push_back(arg.data());
  args.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  char report[128] = {};
  size_t got = 0;
  for (ssize_t n; (n = read(pipe_fds[0], report + got, sizeof report - 1 - got)) > 0;) got += static_cast<size_t>(n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun run;
  if (std::sscanf(report, "%lf %ld %d", &run.seconds, &run.peak_kb, &run.status) != 3) std::abort();
  return run;
}

int Launch(char** argv) {
  const char* out_path = argv[0];
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f %ld %d\n", seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

std::string LoadAverage() {
  double load[3] = {};
  if (getloadavg(load, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

}  // namespace vorlane::bench
