#include "filelist/file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driver/driver.h"
#include "filelist/list_writer.h"
#include "platform/exit.h"
#include "support/installation.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::LabelFileBytes;
using testing::LabelSpec;
using testing::TempDir;
using testing::TestRun;

// A run over drive C: with four labels and the values the earlier phases set.
class FileListTest : public ::testing::Test {
 protected:
  FileListTest() : test_(Options()) {
    RunState& state = run().state;
    state.ListPath = "C:\\ALLFILES.TXT";
    state.FooterPath = "C:\\FOOTER.TXT";
    state.DefaultDescription = "No description";
    state.NewLabelsFlag = "N";
    state.UserDirPath = "C:\\FBB\\";
    state.YappDrives = "C:\\YAPP\\,";
    state.DateText = "15-07-1997";
    state.BbsCall = "PI8ZEB";
    state.SysopCall = "PA3SYS";
    dir_.WriteFile("FBB/YAPPLBL.DAT", LabelFileBytes({{"A:\\A", "a"}, {"A:\\B", "b"}, {"A:\\C", "c"}, {"A:\\D", "d"}}));
    dir_.MakeDir("YAPP");
    AllocWindowStoreForTest();
  }
  MachineOptions Options() {
    MachineOptions options;
    options.drives.Map('C', dir_.path());
    options.fixed_time = MakeLocalTime(1997, 7, 15, 9, 5, 3);
    return options;
  }
  void AllocWindowStoreForTest() {
    uint8_t* block = nullptr;
    ASSERT_EQ(run().machine.dos().AllocateParagraphs(4096, block), DosError::None);
    run().state.WindowStore = block;
  }
  vorlane::Run& run() { return test_.run; }
  void AddDirectory(const std::string& real, const std::string& yapp, const std::string& label) {
    RunState& state = run().state;
    state.DirTable[++state.DirCount] = MakeDirEntry(real, yapp, label);
  }
  // The exit code the pass ends the run with, or -1 when it returns.
  int Pass() {
    try {
      WriteFileList(run());
    } catch (const RunExit& exit) {
      return exit.code;
    }
    return -1;
  }

  TempDir dir_;
  TestRun test_;
};

TEST_F(FileListTest, NoDirectoriesGiveHeaderTotalsTrailerAndFooter) {
  EXPECT_EQ(Pass(), -1);
  const std::string expected =
      "\r\n"
      "       Vorlane V2.0\xE1 FileSorter and IndexProgram for FBB version 7.00 DOS.\r\n"
      "                     PA3SYS SysOp of PI8ZEB\r\n"
      "                     List created on 15-07-1997  09:05:03 \r\n"
      "\r\n"
      " " +
      std::string(77, '\xCD') +
      "\r\n"
      "   Directories: 0\r\n"
      "   Files      : 0\r\n"
      "   Bytes      : 0\r\n"
      "\r\n"
      "\r\n" +
      std::string(kListTrailer[0]) + "\r\n" + std::string(kListTrailer[1]) +
      "\r\n"
      "\r\n"
      "\r\n"
      "                                -= ZeB RuLeZ =-\r\n"
      "\r\n";
  EXPECT_EQ(dir_.ReadFile("ALLFILES.TXT"), expected);
  // The closing windows: the index window and four more closed, the final one open.
  EXPECT_EQ(run().state.WindowCount, 1);
}

TEST_F(FileListTest, TotalsPastTwoGigabytesAreGroupedWhole) {
  AddDirectory("C:\\YAPP", "C:\\", "ROOT");
  const std::string big = dir_.Path("YAPP/CDROM.ISO");
  dir_.WriteFile("YAPP/CDROM.ISO", "");
  ASSERT_EQ(truncate(big.c_str(), 3'000'000'000LL), 0);  // sparse: no disk taken
  dir_.WriteFile("YAPP/SMALL.TXT", "12345");
  EXPECT_EQ(Pass(), -1);
  const std::string list = dir_.ReadFile("ALLFILES.TXT");
  EXPECT_NE(list.find("    CDROM.ISO 3000000000 "), std::string::npos) << list;
  EXPECT_NE(list.find("  3,000,000,005 Bytes in 2 file(s)!\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("   Bytes      : 3,000,000,005\r\n"), std::string::npos) << list;
}

TEST_F(FileListTest, TooFewLabelsIsGuardedAgain) {
  dir_.WriteFile("FBB/YAPPLBL.DAT", LabelFileBytes({{"A:\\A", "a"}, {"A:\\B", "b"}, {"A:\\C", "c"}}));
  EXPECT_EQ(Pass(), 1);
  const std::string out = test_.test_machine.ErrorOutput();
  EXPECT_NE(out.find("\xE2\x96\xA0 YAPPLBL.DAT contains not enough information!\n"
                     "\xE2\x96\xA0 VORLANE aborted. :-(\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(dir_.Exists("ALLFILES.TXT"));
}

TEST_F(FileListTest, AFailedReadOfTheLabelsEndsTheRunWithItsError) {
  // The pass's first read is the one that takes the labels into memory.
  run().machine.dos().faults().Arm(DosOperation::Read, 1, DosError::DeviceReadFault);
  EXPECT_EQ(Pass(), ErrorNumber(DosError::DeviceReadFault));
  EXPECT_TRUE(run().machine.dos().faults().fired());
}

TEST_F(FileListTest, AListThatCannotBeCreatedEndsTheRunWithTwoLines) {
  run().state.ListPath = "C:\\NO\\SUCH\\ALLFILES.TXT";
  EXPECT_EQ(Pass(), 1);
  const std::string out = test_.test_machine.ErrorOutput();
  EXPECT_NE(out.find("Error nr.3 creating file-list\n\xE2\x96\xA0 Please edit allfiles path in VORLANE.CFG.\n"),
            std::string::npos)
      << out;
}

TEST_F(FileListTest, AFailedWriteToTheListEndsTheRunWithItsError) {
  AddDirectory("C:\\YAPP", "C:\\", "ROOT");
  for (int i = 0; i < 200; ++i) dir_.WriteFile("YAPP/F" + std::to_string(i) + ".TXT", "x");
  const std::string yesterday = "yesterday's list\r\n";
  dir_.WriteFile("ALLFILES.TXT", yesterday);
  run().machine.dos().faults().Arm(DosOperation::Write, 2, DosError::DiskWrite);
  EXPECT_EQ(Pass(), 101);
  // The new list was written beside the old one, which stays as it was.
  EXPECT_EQ(dir_.ReadFile("ALLFILES.TXT"), yesterday);
}

TEST_F(FileListTest, AFailedDirectoryLogLineStopsWithListError) {
  run().state.DebugOn = true;
  run().state.DebugLog = "C:\\VORLANE.LOG";
  dir_.WriteFile("VORLANE.LOG", "");
  chmod(dir_.Path("VORLANE.LOG").c_str(), 0444);
  AddDirectory("C:\\YAPP", "C:\\", "ROOT");
  EXPECT_EQ(Pass(), 5);
  const std::string out = test_.test_machine.ErrorOutput();
  EXPECT_NE(out.find("List-Error nr.5 changing to C:\\YAPP\n"
                     "\xE2\x96\xA0 Cannot find directory of FBB user. Check your userdirectorys\n"
                     "\xE2\x96\xA0 Maybe CD-ROM not on line\n"),
            std::string::npos)
      << out;
}

// A whole run of the sample with no display draws none of the index
// window's lines (nobody could see them); everything else is as in a run on
// a terminal, which draws them: the list, the labels and the screen the
// work ends on.
TEST(IndexWindowTest, LinesNobodySeesChangeNothingElse) {
  struct Outcome {
    std::string list, labels, screen;
  };
  const auto run_sample = [](bool on_terminal) {
    TempDir dir;
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir.path(),
                          std::filesystem::copy_options::recursive);
    testing::ScopedEnv fbb("FBB", "C:\\FBB");
    MachineOptions options;
    options.drives.Map('C', dir.Path("c"));
    options.drives.Map('D', dir.Path("d"));
    options.program_host_path = dir.Path("VORLANE");
    options.fixed_time = MakeLocalTime(1997, 7, 15, 9, 5, 3);
    options.in_fd = open("/dev/null", O_RDONLY);
    options.display = on_terminal ? DisplayKind::Terminal : DisplayKind::None;
    options.args = {"--no-show"};  // the screen the work ends on, not the show's
    options.out_fd = memfd_create("run-out", 0);
    options.err_fd = options.out_fd;
    Outcome outcome;
    {
      Machine machine(options);
      EXPECT_EQ(machine.display().ScreenSeen(), on_terminal);
      EXPECT_EQ(RunVorlane(machine), 0);
      for (size_t cell = 0; cell < 80 * 25 * 2; ++cell)
        outcome.screen += static_cast<char>(machine.vga().TextByte(cell));
    }
    close(options.in_fd);
    close(options.out_fd);
    outcome.list = testing::MaskList(dir.ReadFile("c/YAPP/ALLFILES.TXT"));
    outcome.labels = dir.ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
    return outcome;
  };
  const Outcome seen = run_sample(true);
  const Outcome unseen = run_sample(false);
  EXPECT_EQ(unseen.list, seen.list);
  EXPECT_TRUE(unseen.labels == seen.labels);
  EXPECT_TRUE(unseen.screen == seen.screen);
  EXPECT_GT(seen.list.size(), 1000u);
}

}  // namespace
}  // namespace vorlane
