// Where the sysop's report goes and what stops it: the DOS FBB's MAIL.IN
// by the MailIn setting, the Linux FBB's import file by fbb.conf, a lock
// held past the wait, a setting off.

#include "driver/sysop_report.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

// Each test builds its own machine on a temporary folder mapped as drive C, so a DOS path such as
// C:\MAIL.IN and dir.Path("MAIL.IN") name the same host file. It then adjusts the run's state,
// posts or composes a report, and looks at the folder, the warnings or the text. The folder is
// declared before the run, so it is destroyed after it.
struct Place {
  TempDir dir;
  std::unique_ptr<TestRun> t;
  Place() {
    MachineOptions options;
    options.drives.Map('C', dir.path());
    options.import_lock_wait_ms = 20;
    t = std::make_unique<TestRun>(std::move(options));
    t->run.state.SysopCall = "PA3SYS";
    t->run.state.Setting.SysopReport = true;
  }
  RunState& state() { return t->run.state; }
};

TEST(SysopReport, GoesWhereTheInstallationSays) {
  Place classic;
  classic.state().Setting.MailIn = "C:\\FBB\\MAIL.IN";
  classic.dir.MakeDir("FBB");
  PostSysopReport(classic.t->run, 0, "");
  EXPECT_TRUE(classic.dir.ReadFile("FBB/MAIL.IN").starts_with("SP PA3SYS\r\nVorlane: 0 files,"));
  EXPECT_TRUE(classic.state().Warnings.empty());

  Place linux_fbb;
  // With this flag the report goes to the host path in the state's own MailIn, and its lines end
  // in LF instead of CR LF.
  linux_fbb.state().LinuxFbb = true;
  linux_fbb.dir.MakeDir("mail");
  linux_fbb.state().MailIn = linux_fbb.dir.Path("mail/mail.in");
  // A decoy: a file under this name would show that the DOS setting was still followed.
  linux_fbb.state().Setting.MailIn = "C:\\IGNORED.IN";
  PostSysopReport(linux_fbb.t->run, 1, "vorlane: reading the label file: ...");
  const std::string posted = linux_fbb.dir.ReadFile("mail/mail.in");
  EXPECT_TRUE(posted.starts_with("SP PA3SYS\nVorlane FAILED (exit 1): 0 files,")) << posted;
  EXPECT_NE(posted.find("\n  vorlane: reading the label file: ...\n"), std::string::npos) << posted;
  EXPECT_FALSE(linux_fbb.dir.Exists("IGNORED.IN"));

  Place off;
  off.state().Setting.SysopReport = false;
  off.state().Setting.MailIn = "C:\\MAIL.IN";
  PostSysopReport(off.t->run, 0, "");
  EXPECT_FALSE(off.dir.Exists("MAIL.IN"));
}

TEST(SysopReport, ALockHeldPastTheWaitIsAWarningNeverAHang) {
  Place place;
  place.state().Setting.MailIn = "C:\\MAIL.IN";
  // The lock file's mere presence counts as held, and nothing here removes it, so the 20 ms run
  // out.
  place.dir.WriteFile("MAIL.lck", "");
  PostSysopReport(place.t->run, 0, "");
  EXPECT_FALSE(place.dir.Exists("MAIL.IN"));
  ASSERT_EQ(place.state().Warnings.size(), 1u);
  EXPECT_EQ(place.state().Warnings[0], "SysopReport: " + place.dir.Path("MAIL.IN") + ": its lock " +
                                           place.dir.Path("MAIL.lck") +
                                           " was held by another program all through 20 ms: no report posted");
  // Giving up must leave the other program's lock in place.
  EXPECT_TRUE(place.dir.Exists("MAIL.lck"));
}

TEST(SysopReport, ManyDropsAreNamedUpToABound) {
  Place place;
  // The count is set apart from the named labels: 250 dropped less the 100 named, F0 to F99,
  // leaves the "150 more".
  place.state().DeletedCount = 250;
  for (size_t i = 0; i < kDroppedLabelsNamed; ++i) {
    place.state().DroppedLabels.push_back("A:\\F" + std::to_string(i) + ": the file or directory is gone");
  }
  const std::string message = SysopReportMessage(place.t->run, 0, "");
  EXPECT_NE(message.find("- A:\\F99: the file or directory is gone\r\n  and 150 more.\r\n/EX\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
