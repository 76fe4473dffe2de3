// The configuration phases as a sysop meets them, through the real binary:
// with no display every message goes to standard error, the program's own
// lines, the exit report and the line that says what and where.

#include <gtest/gtest.h>

#include "support/built_program.h"
#include "support/installation.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryRun;
using testing::RunVorlaneBinary;
using testing::TempDir;

const char kValidConfig[] = "C:\\FBB\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nY\r\n";
const char kSquare[] = "\xE2\x96\xA0";  // the filled square of the PC character set

TEST(ConfigEndToEnd, NoConfigWithFbbUnsetPrintsTheHint) {
  TempDir dir;
  BinaryRun run;
  run.cwd = dir.path();
  const auto result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, std::string("\n") + kSquare +
                            " VORLANE.CFG not found!\n  Is your FBB environment set???...\n\n"
                            "\nRun-Time Error 1: Invalid function number.\n"
                            "vorlane: reading the configuration: VORLANE.CFG (" +
                            dir.Path("VORLANE.CFG") + "): No such file or directory\n");
  EXPECT_EQ(result.out, "");
}

TEST(ConfigEndToEnd, NoConfigWithFbbSetHasNoHint) {
  TempDir dir;
  dir.MakeDir("FBB");
  BinaryRun run;
  run.env = {{"VORLANE_DRIVE_C", dir.path()}, {"FBB", "C:\\FBB"}};
  const auto result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, std::string("\n") + kSquare +
                            " VORLANE.CFG not found!\n\n\nRun-Time Error 1: Invalid function number.\n"
                            "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (" +
                            dir.Path("FBB/VORLANE.CFG") + "): No such file or directory\n");
  EXPECT_EQ(result.out, "");
}

TEST(ConfigEndToEnd, InvalidConfig) {
  TempDir dir;
  dir.WriteFile("FBB/VORLANE.CFG", "C:\\FBB\\ALLFILES.TXT\nC:\\FBB\\FOOTER.TXT\nNo description\n");
  BinaryRun run;
  run.env = {{"VORLANE_DRIVE_C", dir.path()}, {"FBB", "C:\\FBB\\"}};
  const auto result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err,
            "There seems to be an error in VORLANE.CFG!\n\nRun-Time Error 1: Invalid function number.\n"
            "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (" +
                dir.Path("FBB/VORLANE.CFG") + "): it holds 3 of the 4 value lines\n");
  EXPECT_EQ(result.out, "");
}

// Nothing could answer the key prompt (no terminal, as under cron): the
// message is printed, the prompt is not, and nothing waits.
TEST(ConfigEndToEnd, MissingInitSrvWithNoDisplayShowsTheScreenAndDoesNotWait) {
  TempDir dir;
  dir.WriteFile("VORLANE.CFG", kValidConfig);
  BinaryRun run;
  run.cwd = dir.path();  // FBB unset: both files are looked for here
  run.stdin_data = "a key that nobody typed";
  const auto result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err,
            "INIT.SRV not found\nCheck your FBB environment!\n"
            "\nRun-Time Error 1: Invalid function number.\n"
            "vorlane: reading FBB's configuration: INIT.SRV (" +
                dir.Path("INIT.SRV") + "): No such file or directory\n");
  EXPECT_EQ(result.out, "");
}

TEST(ConfigEndToEnd, BothFilesReadAndLogged) {
  TempDir dir;
  dir.WriteFile("c/fbb/vorlane.cfg", kValidConfig);
  dir.WriteFile("c/fbb/init.srv", "PA0ZEB\n2\n3\n4\nC:\\FBB\\SYSTEM\n6\n7\nC:\\YAPP\\,D:\\\n9\n10\n11\nSYSOP\n");
  dir.WriteFile("c/fbb/system/yapplbl.dat",
                testing::LabelFileBytes({{"A:\\F1", "1"}, {"A:\\F2", "2"}, {"A:\\F3", "3"}, {"A:\\F4", "4"}}));
  for (const char* name : {"F1", "F2", "F3", "F4"}) dir.WriteFile(std::string("c/yapp/") + name, name);
  BinaryRun run;
  // A copy of the program in a build tree of the test's own: its log lies beside it.
  dir.MakeDir("bin");
  run.binary = testing::CopyBuiltProgram(VORLANE_BINARY, dir.Path("bin"), "vorlane");
  run.env = {{"VORLANE_DRIVE_C", dir.Path("c")}, {"FBB", "c:\\fbb"}};
  run.args = {"/debug"};
  const auto result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  // The log lies beside the program, and its first line names the drives.
  const std::string log = dir.Path("bin/VORLANE.LOG");
  FILE* f = fopen(log.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buffer[256] = {};
  const size_t n = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  EXPECT_TRUE(std::string(buffer, n).starts_with("Drives in INIT.SRV are: C:\\YAPP\\,D:\\,\r\n")) << buffer;
}

}  // namespace
}  // namespace vorlane
