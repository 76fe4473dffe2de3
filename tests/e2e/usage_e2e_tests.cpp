// The conventional options and the place of the debug log, through the binary.

#include <gtest/gtest.h>

#include "support/installation.h"

namespace vorlane {
namespace {

using testing::Installation;

// --help and --version answer before anything is read or written: a
// complete installation and a DEBUG-looking environment make no difference.
TEST(UsageEndToEnd, HelpAndVersionPrintAndExitWithoutTouchingAnyFile) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  const std::vector<std::pair<std::string, std::string>> log_dir = {{"VORLANE_LOG_DIR", bbs.Host("logs")}};
  for (const char* option : {"--help", "--version"}) {
    const auto result = bbs.Run({option, "DEBUG"}, VORLANE_BINARY, log_dir);
    EXPECT_EQ(result.exit_code, 0) << option;
    EXPECT_EQ(result.out.find("not found"), std::string::npos) << option << ": " << result.out;
    EXPECT_EQ(result.err, "") << option;
    EXPECT_FALSE(bbs.dir().Exists("c/YAPP")) << option << " wrote the list";
    EXPECT_FALSE(bbs.dir().Exists("logs")) << option << " made the log";
  }
  EXPECT_TRUE(bbs.Run({"--version"}).out.starts_with("Vorlane 2.0\xC3\x9F"));
  const std::string help = bbs.Run({"--help"}).out;
  EXPECT_TRUE(help.starts_with("Usage: vorlane [OPTION]... [DEBUG]\n")) << help;
  EXPECT_NE(help.find("VORLANE_LOG_DIR"), std::string::npos);
  EXPECT_NE(help.find("XDG_STATE_HOME"), std::string::npos);
  EXPECT_NE(help.find("/var/log/vorlane"), std::string::npos);
  // Another argument that begins with "-" is no option the program knows:
  // the usage, and no run (command_line_e2e_tests.cpp has them all).
  EXPECT_EQ(bbs.Run({"--helpme"}).exit_code, 2);
}

TEST(UsageEndToEnd, TheLogGoesWhereVorlaneLogDirSays) {
  Installation bbs;
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  const std::string logs = bbs.Host("state/logs");  // made with the log
  const auto result = bbs.Run({"debug"}, VORLANE_BINARY, {{"VORLANE_LOG_DIR", logs}});
  EXPECT_EQ(result.exit_code, 1);  // no label file: the run stops after INIT.SRV
  EXPECT_TRUE(bbs.dir().ReadFile("state/logs/VORLANE.LOG").starts_with("Drives in INIT.SRV are: C:\\YAPP\\,\r\n"));
}

}  // namespace
}  // namespace vorlane
