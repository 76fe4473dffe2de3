#include "driver/driver.h"

#include <gtest/gtest.h>

#include "console/screen_assets.h"
#include "run/debug_log.h"
#include "platform/ctrl_break.h"
#include "platform/exit.h"
#include "support/installation.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
using testing::TestMachine;
using testing::TestRun;

TEST(DriverTest, FbbDirEndsInExactlyOneBackslash) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, ""},         {"", ""},   {"C:\\FBB", "C:\\FBB\\"},
      {"C:\\FBB\\", "C:\\FBB\\"}, {"\\", ""}, {"C:\\FBB\\\\", "C:\\FBB\\\\"},
      {"/srv/fbb", "/srv/fbb\\"},
  };
  for (const auto& [value, expected] : cases) {
    ScopedEnv env("FBB", value);
    TestRun t;
    ReadFbbEnvironment(t.run);
    EXPECT_EQ(t.run.state.FbbDir, expected) << (value ? *value : "(unset)");
  }
}

class DebugLogTest : public ::testing::Test {
 protected:
  // Runs the command-line step with the program in the temporary directory.
  RunState ReadArgs(std::vector<std::string> args) {
    MachineOptions options;
    options.program_host_path = dir.Path("vorlane");
    options.args = std::move(args);
    TestRun t(std::move(options));
    ReadCommandLine(t.run);
    if (t.run.state.DebugOn) WriteDebugLine(t.run, {"one ", "line"});
    return t.run.state;
  }
  TempDir dir;
};

TEST_F(DebugLogTest, FirstArgumentHoldingDebugTurnsTheLogOn) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false},         {{"debug"}, true}, {{"/DEBUG"}, true},      {{"-Debug"}, true},
      {{"xdebugx"}, true}, {{"DEBU"}, false}, {{"x", "DEBUG"}, false}, {{"DEBUG", "x"}, true},
  };
  for (const auto& [args, on] : cases) {
    std::remove(dir.Path("VORLANE.LOG").c_str());
    const RunState state = ReadArgs(args);
    EXPECT_EQ(state.DebugOn, on) << (args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(dir.Exists("VORLANE.LOG"), on);
    if (on) {
      EXPECT_EQ(state.DebugLog, dir.path() + "/VORLANE.LOG");
      EXPECT_EQ(dir.ReadFile("VORLANE.LOG"), "one line\r\n");
    }
  }
}

TEST_F(DebugLogTest, DebugRunTruncatesTheOldLogAndOtherRunsLeaveIt) {
  dir.WriteFile("VORLANE.LOG", "old run\r\n");
  ReadArgs({});
  EXPECT_EQ(dir.ReadFile("VORLANE.LOG"), "old run\r\n");
  ReadArgs({"nodebug-here"});  // holds DEBUG after upper-casing
  EXPECT_EQ(dir.ReadFile("VORLANE.LOG"), "one line\r\n");
}

TEST_F(DebugLogTest, LogThatCannotBeCreatedEndsTheRunWithItsError) {
  MachineOptions options;
  options.program_host_path = dir.Path("missing/vorlane");
  options.args = {"DEBUG"};
  TestRun t(std::move(options));
  try {
    ReadCommandLine(t.run);
    FAIL() << "the run went on";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
}

TEST(DriverTest, CtrlBreakEndsWithCode255AndOnlyAnEmptyLine) {
  ScopedEnv env("FBB", std::nullopt);
  TestMachine m;
  RequestBreak();
  EXPECT_EQ(RunVorlane(m.machine()), kBreakExitCode);
  EXPECT_EQ(m.ErrorOutput(), "\n");
  EXPECT_EQ(m.Output(), "");
  ClearBreak();
}

TEST(DriverTest, RefusedWindowStoreEndsSilentlyWithCodeZero) {
  MachineOptions options;
  options.free_memory = 1024;
  TestMachine m(std::move(options));
  EXPECT_EQ(RunVorlane(m.machine()), 0);
  EXPECT_EQ(m.Output(), "");
  EXPECT_EQ(m.ErrorOutput(), "");
}

// A run that reads both configuration files goes through the main screen and
// the status panel to the closing show, and ends on the logo in text mode,
// with the exit report's empty line under it on the screen. With no display
// it says nothing at all.
TEST(DriverTest, ANormalRunEndsOnTheLogoWithCodeZero) {
  TempDir dir;
  dir.WriteFile("c/fbb/VORLANE.CFG", "C:\\FILES.LST\r\nC:\\FOOTER.TXT\r\nNo description yet\r\nY\r\n");
  dir.WriteFile("c/fbb/INIT.SRV",
                "PA0ZEB\r\n2\r\n3\r\n4\r\nC:\\FBB\\SYSTEM\r\n6\r\n7\r\nC:\\YAPP\\\r\n9\r\n10\r\n11\r\nPA3SYS\r\n");
  dir.WriteFile("c/fbb/system/YAPPLBL.DAT",
                testing::LabelFileBytes({{"A:\\F1", "1"}, {"A:\\F2", "2"}, {"A:\\F3", "3"}, {"A:\\F4", "4"}}));
  for (const char* name : {"F1", "F2", "F3", "F4"}) dir.WriteFile(std::string("c/YAPP/") + name, name);
  dir.WriteFile("c/FOOTER.TXT", "73 de PA3SYS\r\n");
  ScopedEnv fbb("FBB", "C:\\FBB");
  MachineOptions options;
  options.drives.Map('C', dir.Path("c"));
  TestMachine m(std::move(options));
  EXPECT_EQ(RunVorlane(m.machine()), 0);
  EXPECT_EQ(m.Output(), "");
  EXPECT_EQ(m.ErrorOutput(), "");
  VideoHardware& vga = m.machine().vga();
  EXPECT_EQ(vga.Mode(), 3);
  for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(vga.TextByte(i), LogoPicture()[6 + i]) << i;
  EXPECT_EQ(vga.CursorRow(), 22);
  EXPECT_EQ(vga.CursorColumn(), 0);
  EXPECT_TRUE(vga.CursorVisible());
  EXPECT_EQ(vga.BorderColour(), 0) << "the mode sets of the show reset the blue border";
}

}  // namespace
}  // namespace vorlane
