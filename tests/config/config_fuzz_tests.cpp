// Hostile configuration files: whatever bytes VORLANE.CFG and INIT.SRV hold,
// reading them ends normally or with the configuration's own exit code 1.

#include <gtest/gtest.h>

#include <random>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

// Random bytes biased towards the ones the line reader treats specially.
std::string RandomConfigBytes(std::mt19937& random) {
  static const char kSpecial[] = {'\r', '\n', '\x1A', '#', ' ', '\t', '\0', '\\', ','};
  std::uniform_int_distribution<int> length(0, 2000);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<size_t> special(0, sizeof kSpecial - 1);
  std::string bytes(static_cast<size_t>(length(random)), '\0');
  for (char& c : bytes) c = kind(random) == 0 ? kSpecial[special(random)] : static_cast<char>(byte(random));
  return bytes;
}

TEST(ConfigFuzzTest, RandomFilesNeverCrash) {
  std::mt19937 random(20261220);
  for (int i = 0; i < 300; ++i) {
    TempDir dir;
    dir.WriteFile("VORLANE.CFG", RandomConfigBytes(random));
    dir.WriteFile("INIT.SRV", RandomConfigBytes(random));
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options));
    t.run.state.FbbDir = "C:\\";
    for (auto phase : {ReadOwnConfig, ReadInitSrv}) {
      try {
        phase(t.run);
      } catch (const RunExit& exit) {
        EXPECT_EQ(exit.code, 1) << i;
      }
    }
    EXPECT_LE(t.run.state.DefaultDescription.size(), 40u);
    EXPECT_LE(t.run.state.NewLabelsFlag.size(), 1u);
    EXPECT_LE(t.run.state.ListPath.size(), 255u);
    EXPECT_EQ(t.run.state.YappDrives.back(), ',');
    EXPECT_EQ(t.run.state.UserDirPath.back(), '\\');
  }
}

}  // namespace
}  // namespace vorlane
