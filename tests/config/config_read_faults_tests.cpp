// Both configuration files are read under I/O checking: a read that fails,
// in the first block or a later one, ends the run with its error's number
// (the run-time error report names it). Taken for the end of the file, it
// would leave values unread: an INIT.SRV read without its YAPP directories
// has the sort drop every label.

#include <gtest/gtest.h>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "platform/dos/dos_faults.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

// Comment lines enough to fill the text buffer of 4096 bytes twice over, so
// that the values after them are in the second or third read.
const std::string kLongComments = [] {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "# " + std::string(70, 'x') + "\r\n";
  return text;
}();

TEST(ConfigReadFaultTest, AFailedReadEndsTheRunWithItsError) {
  struct Case {
    const char* name;
    void (*phase)(vorlane::Run&);
    const char* file;
    std::string content;
    size_t nth_read;
  };
  const std::string init_srv = "PA0ZEB\r\n2\r\n3\r\n4\r\nC:\\FBB\\SYSTEM\r\n" + kLongComments +
                               "6\r\n7\r\nC:\\YAPP\\\r\n9\r\n10\r\n11\r\nPA3SYS\r\n";
  const std::string config = "C:\\ALL.TXT\r\n" + kLongComments + "C:\\FOOT.TXT\r\nNo description\r\nY\r\n";
  const Case cases[] = {
      {"INIT.SRV, first block", ReadInitSrv, "FBB/INIT.SRV", init_srv, 1},
      {"INIT.SRV, second block", ReadInitSrv, "FBB/INIT.SRV", init_srv, 2},
      {"INIT.SRV, third block", ReadInitSrv, "FBB/INIT.SRV", init_srv, 3},
      {"VORLANE.CFG, first block", ReadOwnConfig, "FBB/VORLANE.CFG", config, 1},
      {"VORLANE.CFG, second block", ReadOwnConfig, "FBB/VORLANE.CFG", config, 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.WriteFile(c.file, c.content);
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options));
    t.run.state.FbbDir = "C:\\FBB\\";
    t.run.machine.dos().faults().Arm(DosOperation::Read, c.nth_read, DosError::DiskRead);
    std::optional<int> code;
    try {
      c.phase(t.run);
    } catch (const RunExit& exit) {
      code = exit.code;
    }
    EXPECT_TRUE(t.run.machine.dos().faults().fired()) << c.name;
    EXPECT_EQ(code, 100) << c.name;
    EXPECT_EQ(t.test_machine.ErrorOutput(), "") << c.name << ": no message of the phase's own";
  }
}

TEST(ConfigReadFaultTest, WithoutAFaultTheLongFilesReadWhole) {
  TempDir dir;
  dir.WriteFile("FBB/INIT.SRV", "PA0ZEB\r\n2\r\n3\r\n4\r\nC:\\FBB\\SYSTEM\r\n" + kLongComments +
                                    "6\r\n7\r\nC:\\YAPP\\\r\n9\r\n10\r\n11\r\nPA3SYS\r\n");
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.FbbDir = "C:\\FBB\\";
  ReadInitSrv(t.run);
  EXPECT_EQ(t.run.state.YappDrives, "C:\\YAPP\\,");
  EXPECT_EQ(t.run.state.SysopCall, "PA3SYS");
  EXPECT_EQ(t.run.machine.dos().faults().Count(DosOperation::Read), 3u);
}

}  // namespace
}  // namespace vorlane
