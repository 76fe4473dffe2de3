#pragma once
// What the description fuzzers run on: a machine without display whose drive
// C: is a fresh temporary folder, and a run over it with a default
// description. Made once per fuzzer process.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "run/run.h"

namespace vorlane::fuzzing {

struct FuzzDrive {
  explicit FuzzDrive(const char* name) {
    std::string pattern = std::string("/tmp/vorlane-") + name + "-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    folder = pattern;
    MachineOptions options;
    options.drives.Map('C', folder);
    options.in_fd = open("/dev/null", O_RDONLY);
    options.out_fd = open("/dev/null", O_WRONLY);
    options.err_fd = options.out_fd;
    options.program_host_path = folder + "/vorlane";
    machine = std::make_unique<Machine>(std::move(options));
    run = std::make_unique<Run>(*machine);
    run->state.DefaultDescription = "Default description";
  }

  // Writes the bytes as the file at a host path, made when missing.
  static void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) abort();
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
  }

  std::string folder;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Run> run;
};

}  // namespace vorlane::fuzzing
