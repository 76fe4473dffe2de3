// The debug log through the real binary: it lies beside the executable, in
// a folder outside every drive, and a link in its place is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/built_program.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryRun;
using testing::RunVorlaneBinary;
using testing::TempDir;

// A copy of the build in bin/ (its folder is where the log goes, as in the
// build tree) and a start folder with the two configuration files; no drive
// is mapped.
class DebugLogEndToEnd : public ::testing::Test {
 protected:
  DebugLogEndToEnd() {
    temp_.MakeDir("bin");
    testing::CopyBuiltProgram(VORLANE_BINARY, temp_.Path("bin"), "vorlane");
    temp_.WriteFile("start/VORLANE.CFG", "ALLFILES.TXT\r\nFOOTER.TXT\r\nNo description\r\nY\r\n");
    temp_.WriteFile("start/INIT.SRV", "CALL\r\n2\r\n3\r\n4\r\n\\FBB\r\n6\r\n7\r\n\\YAPP\\\r\n");
    run_.binary = temp_.Path("bin/vorlane");
    run_.args = {"DEBUG"};
    run_.cwd = temp_.Path("start");
  }
  TempDir temp_;
  BinaryRun run_;
};

TEST_F(DebugLogEndToEnd, TheLogIsWrittenBesideTheProgramOutsideEveryDrive) {
  RunVorlaneBinary(run_);
  EXPECT_EQ(temp_.ReadFile("bin/VORLANE.LOG"), "Drives in INIT.SRV are: \\YAPP\\,\r\n");
  EXPECT_FALSE(temp_.Exists("start/VORLANE.LOG"));
}

TEST_F(DebugLogEndToEnd, ALinkInPlaceOfTheLogStopsTheRunAndLeavesItsTarget) {
  temp_.WriteFile("outside/notes.txt", "the sysop's notes\r\n");
  std::filesystem::create_symlink(temp_.Path("outside/notes.txt"), temp_.Path("bin/VORLANE.LOG"));
  const auto result = RunVorlaneBinary(run_);
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_NE(result.err.find("Run-Time Error 5"), std::string::npos) << result.err;
  EXPECT_TRUE(result.err.ends_with("vorlane: creating: VORLANE.LOG (" + temp_.Path("bin/VORLANE.LOG") +
                                   "): a link stands in its place (no file is written through a link)\n"))
      << result.err;
  EXPECT_EQ(temp_.ReadFile("outside/notes.txt"), "the sysop's notes\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(temp_.Path("bin/VORLANE.LOG")));
}

}  // namespace
}  // namespace vorlane
