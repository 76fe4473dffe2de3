// libFuzzer target: whatever bytes VORLANE.CFG and INIT.SRV hold, reading them
// ends normally or with the configuration's exit code 1, and what is read
// keeps its limits. The input is split at its first 0xFF 0x00 pair into the
// two files, which lie on drive C: as FBB's folder (as the configuration's
// own random-file test has them).

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "fuzz_folder.h"
#include "platform/exit.h"
#include "run/run.h"

namespace {

// One machine for the whole process, its drive C: the fuzzer's folder: the
// two phases only read the two files (closed again however they end) and
// write text on the screen, so nothing of one input reaches the next but
// that text. Each input gets a run state of its own.
vorlane::Machine& TheMachine(const std::string& folder) {
  static vorlane::Machine machine = [&] {
    vorlane::MachineOptions options;
    options.drives.Map('C', folder);
    options.in_fd = open("/dev/null", O_RDONLY);
    options.out_fd = open("/dev/null", O_WRONLY);
    options.err_fd = options.out_fd;  // the messages and the settings' warnings
    options.program_host_path = folder + "/vorlane";
    return vorlane::Machine(std::move(options));
  }();
  return machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlane;
  static const fuzzing::FuzzFolder folder("config");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(std::string_view("\xFF\x00", 2));
  folder.WriteFile("VORLANE.CFG", input.substr(0, split));
  folder.WriteFile("INIT.SRV", split == std::string_view::npos ? "" : input.substr(split + 2));

  Run run(TheMachine(folder.path()));
  run.machine.crt().StartUp();
  run.state.FbbDir = "C:\\";
  for (auto phase : {ReadOwnConfig, ReadInitSrv}) {
    try {
      phase(run);
    } catch (const RunExit& exit) {
      if (exit.code != 1) abort();
    }
  }
  const RunState& state = run.state;
  if (state.DefaultDescription.size() > 40 || state.NewLabelsFlag.size() > 1 || state.ListPath.size() > 255) abort();
  if (state.YappDrives.empty() || state.YappDrives.back() != ',') abort();
  if (state.UserDirPath.empty() || state.UserDirPath.back() != '\\') abort();
  return 0;
}
