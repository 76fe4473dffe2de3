#include "run/run_log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "run/run.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

TEST(RunLogTest, TheLineHoldsEveryFigure) {
  RunState state;
  state.LabelsRead = 14;
  state.DeletedCount = 5;
  state.LabelsAdded = 25;
  state.DirsListed = 10;
  state.FilesListed = 29;
  state.ListBytes = 7873;
  EXPECT_EQ(RunLogLine(state, 0, 23, MakeLocalTime(2026, 12, 3, 3, 30, 1)),
            "2026-12-03 03:30:01 exit=0 labels=14 dropped=5 added=25 dirs=10 files=29 list=7873 work=0.023s "
            "warnings=0");
  state.Warnings = {"C:\\FBB\\VORLANE.CFG line 7: unknown setting 'Foo'", "a label \x1b[2J\r\n"};
  EXPECT_EQ(RunLogLine(RunState{}, 101, 61234, MakeLocalTime(1999, 1, 2)),
            "1999-01-02 00:00:00 exit=101 labels=0 dropped=0 added=0 dirs=0 files=0 list=0 work=61.234s warnings=0");
  const std::string line = RunLogLine(state, 1, 0, MakeLocalTime(2026, 12, 3));
  EXPECT_TRUE(
      line.ends_with(" warnings=2 -- C:\\FBB\\VORLANE.CFG line 7: unknown setting 'Foo'; a label "
                     "\xE2\x86\x90[2J\xE2\x99\xAA\xE2\x97\x99"))
      << line << ": the texts in UTF-8 glyphs, one line, no escape";
  EXPECT_TRUE(RunLogLine(state, 1, 0, MakeLocalTime(2026, 12, 3), "creating the file list: C:\\X (/x): why")
                  .ends_with("\xE2\x97\x99 -- failed: creating the file list: C:\\X (/x): why"))
      << "a failed run's reason after its warnings";
}

TEST(RunLogTest, EveryRunAppendsItsLineAndAFailureToWriteIsAWarning) {
  TempDir dir;
  MachineOptions options;
  options.own_file_folder = dir.Path("logs");
  options.fixed_time = MakeLocalTime(2026, 12, 3, 3, 30, 1);
  TestRun t(std::move(options));
  t.run.state.LabelsRead = 4;
  AppendRunLog(t.run, 0, 5);
  AppendRunLog(t.run, 1, 6);
  EXPECT_EQ(dir.ReadFile("logs/VORLANE.RUN"),
            "2026-12-03 03:30:01 exit=0 labels=4 dropped=0 added=0 dirs=0 files=0 list=0 work=0.005s warnings=0\n"
            "2026-12-03 03:30:01 exit=1 labels=4 dropped=0 added=0 dirs=0 files=0 list=0 work=0.006s warnings=0\n");
  EXPECT_EQ(t.test_machine.ErrorOutput(), "");

  TempDir blocked;
  blocked.MakeDir("logs/VORLANE.RUN");  // a folder in its place
  MachineOptions blocked_options;
  blocked_options.own_file_folder = blocked.Path("logs");
  TestRun b(std::move(blocked_options));
  AppendRunLog(b.run, 0, 5);
  EXPECT_EQ(b.test_machine.ErrorOutput(),
            "vorlane: warning: run log " + blocked.Path("logs") + "/VORLANE.RUN: Is a directory\n");
  // A quiet run says it too: nothing else would record the run.
  b.run.state.Quiet = true;
  AppendRunLog(b.run, 0, 5);
  EXPECT_EQ(b.test_machine.ErrorOutput(), "vorlane: warning: run log " + blocked.Path("logs") +
                                              "/VORLANE.RUN: Is a directory\n"
                                              "vorlane: warning: run log " +
                                              blocked.Path("logs") + "/VORLANE.RUN: Is a directory\n");

  // No folder at all (a system user without a home): said, with the fix.
  MachineOptions nowhere_options;
  nowhere_options.own_file_folder = std::nullopt;
  TestRun n(std::move(nowhere_options));
  n.run.state.Quiet = true;
  AppendRunLog(n.run, 0, 5);
  EXPECT_EQ(n.test_machine.ErrorOutput(),
            "vorlane: warning: run log VORLANE.RUN: no folder for it (no home folder; give --log-dir FOLDER or "
            "VORLANE_LOG_DIR): this run is recorded nowhere\n");
}

}  // namespace
}  // namespace vorlane
