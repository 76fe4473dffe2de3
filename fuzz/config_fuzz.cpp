// libFuzzer target: whatever bytes VORLANE.CFG and INIT.SRV hold, reading them
// ends normally or with the configuration's exit code 1. The input is split
// at its first 0xFF 0x00 pair into the two files.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "run/run.h"
#include "platform/exit.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/vorlane-fuzz-XXXXXX";
    return std::string(mkdtemp(name));
  }();
  return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) abort();
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlane;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(std::string_view("\xFF\x00", 2));
  WriteFile(Folder() + "/VORLANE.CFG", input.substr(0, split));
  WriteFile(Folder() + "/INIT.SRV", split == std::string_view::npos ? "" : input.substr(split + 2));

  MachineOptions options;
  options.in_fd = open("/dev/null", O_RDONLY);
  options.out_fd = open("/dev/null", O_WRONLY);
  options.err_fd = options.out_fd;  // the messages and the settings' warnings
  options.program_host_path = Folder() + "/vorlane";
  {
    Machine machine(std::move(options));
    Run run(machine);
    run.machine.crt().StartUp();
    run.state.FbbDir = Folder() + "/";
    for (auto phase : {ReadOwnConfig, ReadInitSrv}) {
      try {
        phase(run);
      } catch (const RunExit& exit) {
        if (exit.code != 1) abort();
      }
    }
    if (run.state.DefaultDescription.size() > 40 || run.state.NewLabelsFlag.size() > 1) abort();
    if (run.state.YappDrives.empty() || run.state.YappDrives.back() != ',') abort();
  }
  close(options.in_fd);
  close(options.out_fd);
  return 0;
}
