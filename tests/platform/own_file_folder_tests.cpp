#include <gtest/gtest.h>

#include "platform/machine.h"
#include "support/scoped_env.h"

namespace vorlane::testing {
namespace {

TEST(OwnFileFolderTest, ChosenFolderThenBesideTheProgramThenTheStateFolder) {
  struct Case {
    const char* log_dir;
    const char* state_home;
    const char* home;
    bool writable;
    const char* folder;
  };
  const Case cases[] = {
      {"/srv/logs", nullptr, "/home/sysop", true, "/srv/logs"},  // the sysop's choice wins
      {"/srv/logs", nullptr, "/home/sysop", false, "/srv/logs"},
      {nullptr, nullptr, "/home/sysop", true, ""},  // beside the program
      {"", nullptr, "/home/sysop", true, ""},
      {nullptr, nullptr, "/home/sysop", false, "/home/sysop/.local/state/vorlane"},
      {nullptr, "/var/state", "/home/sysop", false, "/var/state/vorlane"},
      {nullptr, "relative", "/home/sysop", false, "/home/sysop/.local/state/vorlane"},
      {nullptr, nullptr, nullptr, false, ""},  // nowhere else: beside the program, as asked
  };
  for (const Case& c : cases) {
    ScopedEnv log_dir("VORLANE_LOG_DIR", c.log_dir ? std::optional<std::string>(c.log_dir) : std::nullopt);
    ScopedEnv state("XDG_STATE_HOME", c.state_home ? std::optional<std::string>(c.state_home) : std::nullopt);
    ScopedEnv home("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    EXPECT_EQ(ChooseOwnFileFolder(c.writable), c.folder)
        << (c.log_dir ? c.log_dir : "-") << " " << (c.state_home ? c.state_home : "-") << " " << c.writable;
  }
}

}  // namespace
}  // namespace vorlane::testing
