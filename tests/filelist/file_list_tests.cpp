#include "filelist/file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "console/main_screen.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "driver/driver.h"
#include "filelist/list_writer.h"
#include "labels/label_record.h"
#include "platform/dos/dos_faults.h"
#include "platform/exit.h"
#include "support/installation.h"
#include "support/recording_clock.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::LabelFileBytes;
using testing::LabelSpec;
using testing::RecordingClock;
using testing::TempDir;
using testing::TestRun;

// A run over drive C: with four labels and the values the earlier phases set.
class FileListTest : public ::testing::Test {
 protected:
  // display: where the run shows its screens, waiting by clock_.
  explicit FileListTest(DisplayKind display = DisplayKind::None) : test_(Options(display)) {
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
  MachineOptions Options(DisplayKind display) {
    MachineOptions options;
    options.display = display;
    options.monotonic = clock_.Source();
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
  RecordingClock clock_;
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

// Each unlabelled file is opened once: an archive that gives no description
// by the description that read it, a file of no known kind by the check
// whether it can be read; a labelled file is not opened at all.
TEST_F(FileListTest, EachDescribedFileIsOpenedOnce) {
  AddDirectory("C:\\YAPP", "C:\\", "ROOT");
  dir_.WriteFile("YAPP/PLAIN.ZIP", "PK\x05\x06 no member at all");
  dir_.WriteFile("YAPP/TUNE.MOD", "a module");
  dir_.WriteFile("YAPP/A", "labelled");
  DosFaults& faults = run().machine.dos().faults();
  faults.Record(true);
  EXPECT_EQ(Pass(), -1);
  for (const char* name : {"PLAIN.ZIP", "TUNE.MOD", "A"}) {
    const std::string path = std::string("C:\\YAPP\\") + name;
    const auto opens = std::count_if(faults.recorded().begin(), faults.recorded().end(), [&](const auto& operation) {
      return operation.operation == DosOperation::Open && operation.subject == path;
    });
    EXPECT_EQ(opens, std::string_view(name) == "A" ? 0 : 1) << name;
  }
  const std::string list = dir_.ReadFile("ALLFILES.TXT");
  EXPECT_NE(list.find("PLAIN.ZIP"), std::string::npos);
  EXPECT_NE(list.find("TUNE.MOD"), std::string::npos);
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
  // Enough files for a list of several of its 64 KiB blocks: the second
  // block's write fails in the middle of the list.
  for (int i = 0; i < 2500; ++i) dir_.WriteFile("YAPP/F" + std::to_string(i) + ".TXT", "x");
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

// On a terminal, a pass that takes no time at all (the clock stands still
// but for the display's own waits) still shows its index window for a frame
// before the windows close.
class FileListOnATerminalTest : public FileListTest {
 protected:
  FileListOnATerminalTest() : FileListTest(DisplayKind::Terminal) {}
};

TEST_F(FileListOnATerminalTest, TheIndexWindowIsShownBeforeItCloses) {
  AddDirectory("C:\\YAPP", "A:", "ROOT");
  dir_.WriteFile("YAPP/SMALL.TXT", "12345");
  WriteAt(run(), 0, 0, 0x1F, "Before the pass");
  const uint64_t start = clock_.now;
  EXPECT_EQ(Pass(), -1);
  const std::string shown = test_.test_machine.Output();
  const size_t window = shown.find("[ Index-Info ]");
  ASSERT_NE(window, std::string::npos) << "no frame showed the index window";
  EXPECT_NE(shown.find("C:\\YAPP", window), std::string::npos) << "nor its directory line";
  // It stood for a frame at least: the first close came one later, and
  // the wait for it was one frame period at most.
  ASSERT_FALSE(clock_.sleeps.empty());
  EXPECT_LE(clock_.sleeps.front(), 16u);
  EXPECT_EQ(clock_.now - start, 5 * 300u + clock_.sleeps.front());
}

// The index window's lines for a directory whose RealPath has the length
// of the parameter, holding one labelled file (named F, so that its YAPP
// name fits a label record even beside a path of 80 characters), on a
// terminal, where every line is drawn: whatever their length, the five
// windows leave the main screen as they found it when they close.
class IndexWindowLinesTest : public FileListTest, public ::testing::WithParamInterface<size_t> {
 protected:
  IndexWindowLinesTest() : FileListTest(DisplayKind::Terminal) {}
  // A folder below C:\YAPP whose DOS path has exactly `length` characters
  // (at least 12): 8-letter folders, the last one's name long enough to fit.
  // The names start with Z, so that its label sorts after the fixture's.
  static std::string DosPathOfLength(size_t length) {
    std::string path = "C:\\YAPP";
    while (length - path.size() > 13) path += "\\ZZZZZZZZ";
    if (length - path.size() == 10) path += "\\ZZZZ";  // no name of 9: "ZZZZZZZZ." is none
    const size_t name = length - path.size() - 1;
    path += '\\';
    path += name <= 8 ? std::string(name, 'Z') : std::string(8, 'Z') + "." + std::string(name - 9, 'Z');
    return path;
  }
  static std::string HostPathOf(const std::string& dos_path) {
    std::string host = dos_path.substr(3);
    for (char& c : host) c = c == '\\' ? '/' : c;
    return host;
  }

  // Rows 19 and 20 of the screen as the index window's close begins: its
  // top row's first cell is restored first.
  // The display is told of every change as before.
  struct IndexRowsWatch : VideoListener {
    IndexRowsWatch(testing::TestMachine& m, const RunState& s) : machine(m), state(s) {}
    void VideoChanged(bool line_output) override {
      machine.machine().display().VideoChanged(line_output);
      if (state.WindowCount == 5) opened = true;
      if (!opened || state.WindowCount != 4 || !rows[0].empty()) return;
      rows[0] = machine.ScreenRow(18);
      rows[1] = machine.ScreenRow(19);
    }
    bool InRetrace() override { return machine.machine().display().InRetrace(); }
    testing::TestMachine& machine;
    const RunState& state;
    bool opened = false;
    std::array<std::string, 2> rows;
  };

  using Screen = std::array<uint8_t, 4000>;
  Screen TextScreen() {
    Screen cells;
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = run().machine.vga().TextByte(i);
    return cells;
  }
};

TEST_P(IndexWindowLinesTest, LeaveTheMainScreenAsItWasWhenTheWindowsClose) {
  const std::string real = DosPathOfLength(GetParam());
  ASSERT_EQ(real.size(), GetParam());
  const std::string yapp = "A:" + real.substr(7);
  dir_.MakeDir(HostPathOf(real));
  dir_.WriteFile(HostPathOf(real) + "/F", "x");
  // The longest label a record holds: 40 characters and no NUL.
  std::string labels = LabelFileBytes({{"A:\\A", "a"}, {"A:\\B", "b"}, {"A:\\C", "c"}, {"A:\\D", "d"}});
  LabelRecord file_label;
  SetFieldText(file_label.Path, yapp + "\\F");
  CopyIntoField(file_label.LabelText, std::string(40, 'L'));
  const auto raw = file_label.Bytes();
  labels.append(raw.begin(), raw.end());
  dir_.WriteFile("FBB/YAPPLBL.DAT", labels);
  AddDirectory(real, yapp, "DIR");

  ShowMainScreen(run());
  const Screen before = TextScreen();
  ShowStatusPanel(run());
  // The index window's two rows as they stood when it closed.
  IndexRowsWatch watch(test_.test_machine, run().state);
  run().machine.vga().SetListener(&watch);
  // The screen as the five windows have closed: at the fifth pause after a
  // close, before the final window opens.
  int pauses = 0;
  Screen closed{};
  run().delay_recorder = [&](unsigned ms) {
    if (ms == 300 && ++pauses == 5) closed = TextScreen();
  };
  EXPECT_EQ(Pass(), -1);
  run().machine.vga().SetListener(&run().machine.display());
  ASSERT_EQ(pauses, 5);
  for (size_t i = 0; i < before.size(); i += 2) {
    EXPECT_EQ(closed[i], before[i]) << "character at row " << i / 160 + 1 << ", column " << i % 160 / 2 + 1;
    EXPECT_EQ(closed[i + 1], before[i + 1]) << "attribute at row " << i / 160 + 1 << ", column " << i % 160 / 2 + 1;
  }
  // The lines were written, from column 22 up to the window's right edge
  // at most, cut where they would have gone past it.
  const std::string shown_path = watch.rows[0].substr(21, 55);
  if (real.size() <= 54) {
    EXPECT_EQ(shown_path.substr(0, real.size() + 1), " " + real);
  } else {
    EXPECT_EQ(shown_path.substr(shown_path.size() - 3), "...");
    // What is left of the classic text: a blank and the path, or over 60
    // characters the path alone.
    const std::string classic = real.size() > 60 ? real : " " + real;
    EXPECT_EQ(classic.find(shown_path.substr(0, shown_path.size() - 3)), 0u) << shown_path;
  }
  EXPECT_EQ(watch.rows[1].substr(21, 41), " " + std::string(40, 'L'));
}

INSTANTIATE_TEST_SUITE_P(RealPathLengths, IndexWindowLinesTest,
                         ::testing::Values(52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 80));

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
