#include "support/run_binary.h"

#include "support/built_program.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "support/temp_dir.h"

namespace vorlane::testing {
namespace {

std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<size_t>(n));
  return data;
}

int TempFd() {
  char name[] = "/tmp/vorlane-test-XXXXXX";
  const int fd = mkstemp(name);
  unlink(name);
  return fd;
}

}  // namespace

BinaryResult RunVorlaneBinary(const BinaryRun& run) {
  const int in_fd = TempFd(), out_fd = TempFd(), err_fd = TempFd();
  if (write(in_fd, run.stdin_data.data(), run.stdin_data.size()) < 0) return {};
  lseek(in_fd, 0, SEEK_SET);

  std::vector<std::string> env_strings = {"PATH=/usr/bin:/bin"};
  for (const auto& [name, value] : run.env) env_strings.push_back(name + "=" + value);
  // The build tree's programs keep their own files beside them: a test that
  // names no folder for them gets one of its own, so that no test's log
  // ends up in the build tree (where `make demo` tells the sysop to look).
  std::optional<TempDir> own_files;
  if (!run.env.count("VORLANE_LOG_DIR") && (run.binary == VORLANE_BINARY || run.binary == VORLANE_FAULTY_BINARY)) {
    own_files.emplace();
    env_strings.push_back("VORLANE_LOG_DIR=" + own_files->Path("logs"));
  }
  if (!run.env.count("VORLANE_DISPLAY")) env_strings.push_back("VORLANE_DISPLAY=none");
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // Another user must reach the program, and the build tree may lie in a
  // folder only its owner may enter: that user runs a copy in a folder of
  // its own that everyone may enter.
  std::optional<TempDir> program_folder;
  std::string program = run.binary;
  if (run.user != -1) {
    namespace fs = std::filesystem;
    program_folder.emplace();
    program = CopyBuiltProgram(run.binary, program_folder->path(), fs::path(run.binary).filename().string());
    const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(program_folder->path(), everyone);
    fs::permissions(program, everyone);
  }
  std::vector<std::string> arg_strings = {program};
  arg_strings.insert(arg_strings.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (run.user != -1) {
      const auto id = static_cast<uid_t>(run.user);
      if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(126);
    }
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    // As a shell starts it: SIGXFSZ at its default, which kills a process
    // that writes past the limit unless the program ignores it itself.
    signal(SIGXFSZ, SIG_DFL);
    if (run.file_size_limit != 0) {
      const rlimit limit{run.file_size_limit, run.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A pending alarm outlives execve: a run that hangs is ended by it.
    if (run.timeout_seconds > 0) alarm(static_cast<unsigned>(run.timeout_seconds));
    if (run.pending_signal != 0) {
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, run.pending_signal);
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
      raise(run.pending_signal);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  BinaryResult result;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  lseek(out_fd, 0, SEEK_SET);
  lseek(err_fd, 0, SEEK_SET);
  result.out = ReadAll(out_fd);
  result.err = ReadAll(err_fd);
  close(in_fd);
  close(out_fd);
  close(err_fd);
  return result;
}

void ExecVorlaneInChild(const std::string& cwd) {
  if (chdir(cwd.c_str()) != 0) _exit(126);
  signal(SIGXFSZ, SIG_DFL);
  char display[] = "VORLANE_DISPLAY=none";
  char path[] = "PATH=/usr/bin:/bin";
  std::string logs = "VORLANE_LOG_DIR=" + cwd + "/logs";  // the test's folder, not the build tree
  char* envp[] = {display, path, logs.data(), nullptr};
  char binary[] = VORLANE_BINARY;
  char* argv[] = {binary, nullptr};
  execve(binary, argv, envp);
  _exit(127);
}

}  // namespace vorlane::testing
