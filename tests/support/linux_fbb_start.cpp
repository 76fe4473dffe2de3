#include "support/linux_fbb_start.h"

#include <filesystem>
#include <fstream>

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kXfbbd = "/usr/sbin/xfbbd";
constexpr const char* kPackageConfig = "/etc/ax25/fbb";

}  // namespace

std::string LinuxFbbStartMissing() {
  if (!fs::exists(kXfbbd) || !fs::exists(std::string(kPackageConfig) + "/bbs.sys")) {
    return "Debian's fbb is not installed (tools/install-deps.sh installs it with the tests)";
  }
  return {};
}

BinaryResult StartLinuxFbbOnce(const LinuxFbbFolders& folders, const std::string& cwd) {
  fs::create_directories(folders.config);
  fs::copy(kPackageConfig, folders.config, fs::copy_options::recursive | fs::copy_options::skip_existing);
  std::ofstream(folders.config + "/port.sys") << "#\n 1 1\n 1 9 0 0\n  0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\n";
  for (const char* below : {"wp", "log", "sat", "fwd"}) fs::create_directories(folders.data + "/" + below);
  for (int i = 0; i <= 9; ++i) {
    fs::create_directories(folders.messages + "/mail" + std::to_string(i));
    fs::create_directories(folders.compressed + "/mail" + std::to_string(i));
  }
  BinaryRun start;
  start.binary = kXfbbd;
  start.args = {"-i", "-v"};
  start.env = {{"FBBCONF", folders.conf}};
  start.cwd = cwd;
  // It reads its answers in blocks: enough for every question.
  for (int i = 0; i < 500000; ++i) start.stdin_data += "Y\n";
  start.timeout_seconds = 60;
  return RunVorlaneBinary(start);
}

}  // namespace vorlane::testing
