#pragma once
// A DOS over a temporary directory: drive C: is the folder "c" inside it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

class DosOnTempDrive : public ::testing::Test {
 protected:
  DosOnTempDrive() {
    temp_.MakeDir("c");
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    dos_ = std::make_unique<Dos>(std::move(drives), clock_);
  }

  // Host path of a file on drive C:.
  std::string Host(std::string_view relative) const { return temp_.Path("c/" + std::string(relative)); }
  std::string Write(std::string_view relative, std::string_view bytes) const {
    return temp_.WriteFile("c/" + std::string(relative), bytes);
  }
  std::string Read(std::string_view relative) const { return temp_.ReadFile("c/" + std::string(relative)); }

  TempDir temp_;
  Clock clock_;
  std::unique_ptr<Dos> dos_;
};

// The host's current directory is `dir` while this lives: a Dos made
// meanwhile takes its current drive from there, and keeps it.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDirectory() { std::filesystem::current_path(saved_); }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

// Every DOS name a search returns (or the search's error when none).
inline std::vector<std::string> SearchNames(Dos& dos, std::string_view pattern, uint8_t attributes,
                                            DosError* first_error = nullptr) {
  std::vector<std::string> names;
  SearchRec rec;
  DosError error = dos.FindFirst(pattern, attributes, rec);
  if (first_error != nullptr) *first_error = error;
  for (; error == DosError::None; error = dos.FindNext(rec)) names.push_back(rec.name);
  return names;
}

// Runs `body` in a forked child and returns its exit code (-1 when it died
// by a signal). The child does no test assertions; it reports through the
// exit code only.
inline int ExitCodeInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The host's file size limit stands in for a full disk: a write beyond it
// fails with EFBIG (SIGXFSZ ignored, as the run would not want to die).
// Only for a child made by ExitCodeInChild.
inline void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace vorlane::testing
