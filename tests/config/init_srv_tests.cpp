#include "config/init_srv.h"

#include <gtest/gtest.h>

#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

// Twelve value lines as FBB writes them, with the four used ones marked.
std::string InitSrv(const std::string& fifth, const std::string& eighth) {
  return "# FBB configuration\r\n"
         "PA0ZEB\r\n"
         "2\r\n"
         "# comment between values\r\n"
         "3\r\n"
         "4\r\n" +
         fifth + "\r\n6\r\n7\r\n" + eighth + "\r\n9\r\n10\r\n11\r\nPA3SYS\r\nthirteen\r\n";
}

TEST(InitSrvTest, ValueLines) {
  struct Case {
    const char* name;
    std::string content;
    std::string bbs, user_dir, drives, sysop;
  };
  const Case cases[] = {
      {"fifth without backslash", InitSrv("C:\\FBB\\SYSTEM", "C:\\YAPP\\,D:\\FILES\\"), "PA0ZEB", "C:\\FBB\\SYSTEM\\",
       "C:\\YAPP\\,D:\\FILES\\,", "PA3SYS"},
      {"fifth with backslash", InitSrv("C:\\FBB\\SYSTEM\\", "C:\\YAPP\\"), "PA0ZEB", "C:\\FBB\\SYSTEM\\", "C:\\YAPP\\,",
       "PA3SYS"},
      {"blanks and LF only", "  # x\n  BBS  \n2\n3\n4\n  D:\\U  \n6\n7\n  E:\\  \n9\n10\n11\n  SYS  ", "BBS", "D:\\U\\",
       "E:\\,", "SYS"},
      {"ends after the fourth value line", "A\nB\nC\nD\n", "A", "\\", ",", ""},
      {"ends after the eighth", "A\n2\n3\n4\nU\n6\n7\nY\n", "A", "U\\", "Y,", ""},
      {"empty file", "", "", "\\", ",", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.WriteFile("FBB/INIT.SRV", c.content);
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options));
    t.run.state.FbbDir = "C:\\FBB\\";
    ReadInitSrv(t.run);
    EXPECT_EQ(t.run.state.BbsCall, c.bbs) << c.name;
    EXPECT_EQ(t.run.state.UserDirPath, c.user_dir) << c.name;
    EXPECT_EQ(t.run.state.YappDrives, c.drives) << c.name;
    EXPECT_EQ(t.run.state.SysopCall, c.sysop) << c.name;
  }
}

TEST(InitSrvTest, AByteOrderMarkIsSkippedWithAWarning) {
  TempDir dir;
  dir.WriteFile("FBB/INIT.SRV", "\xEF\xBB\xBF" + InitSrv("C:\\FBB\\SYSTEM", "C:\\YAPP\\"));
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.FbbDir = "C:\\FBB\\";
  ReadInitSrv(t.run);
  EXPECT_EQ(t.run.state.BbsCall, "PA0ZEB");
  EXPECT_EQ(t.run.state.SysopCall, "PA3SYS");
  EXPECT_EQ(t.run.state.Warnings, std::vector<std::string>{"C:\\FBB\\INIT.SRV starts with a UTF-8 byte-order mark "
                                                           "(as some editors write one): skipped"});
}

TEST(InitSrvTest, DebugLineNamesTheDrives) {
  TempDir dir;
  dir.WriteFile("FBB/INIT.SRV", InitSrv("C:\\FBB\\SYSTEM", "C:\\YAPP\\,D:\\"));
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.FbbDir = "C:\\FBB\\";
  t.run.state.DebugOn = true;
  t.run.state.DebugLog = "C:\\VORLANE.LOG";
  dir.WriteFile("VORLANE.LOG", "");
  ReadInitSrv(t.run);
  EXPECT_EQ(dir.ReadFile("VORLANE.LOG"), "Drives in INIT.SRV are: C:\\YAPP\\,D:\\,\r\n");
}

// The screen shows the prompt; with no display and no terminal to answer it
// (the test's input is a file), the message is printed without the prompt
// and nothing is read.
TEST(InitSrvTest, MissingFileShowsThreeLinesAndTheKeyWaitAndEnds) {
  for (const bool fbb_set : {false, true}) {
    TempDir dir;
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options), "k");
    t.run.state.FbbDir = fbb_set ? "C:\\FBB\\" : "";
    t.run.machine.bios().SetCursorShape(0x26, 7);
    try {
      ReadInitSrv(t.run);
      FAIL() << "the run went on";
    } catch (const RunExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(t.test_machine.ScreenRow(21), "INIT.SRV not found");
    EXPECT_EQ(t.run.machine.vga().TextByte(21 * 160 + 1), 0x0F);
    const int hint_rows = fbb_set ? 0 : 1;
    if (!fbb_set) {
      EXPECT_EQ(t.test_machine.ScreenRow(22), "Check your FBB environment!");
    }
    EXPECT_EQ(t.test_machine.ScreenRow(22 + hint_rows), "[Any key to continue]");
    EXPECT_EQ(t.run.machine.vga().TextByte((22 + hint_rows) * 160 + 1), 0x07);
    EXPECT_TRUE(t.run.machine.vga().CursorVisible());
    // With no display the key wait shows the screen's message rows on
    // standard error, without the prompt nobody could answer.
    std::string expected = "INIT.SRV not found\n";
    if (!fbb_set) expected += "Check your FBB environment!\n";
    EXPECT_EQ(t.test_machine.ErrorOutput(), expected);
    EXPECT_EQ(t.test_machine.Output(), "");
    ASSERT_TRUE(t.run.state.Failure.has_value());
    EXPECT_EQ(t.run.state.Failure->Doing, "reading FBB's configuration");
    EXPECT_EQ(t.run.state.Failure->DosPath, fbb_set ? "C:\\FBB\\INIT.SRV" : "INIT.SRV");
    EXPECT_EQ(t.run.state.Failure->Reason, "No such file or directory");
  }
}

}  // namespace
}  // namespace vorlane
