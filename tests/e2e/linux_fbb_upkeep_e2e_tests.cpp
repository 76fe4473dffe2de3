// The maintenance program of examples/linfbb run as the Linux FBB runs the
// programs of its script/maintenance folder (its environment: CONFDIR,
// DATADIR, DOSDIR, MAILIN), with the sysop's report going to the import
// file that fbb.conf names.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/linux_fbb_installation.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

using testing::LinuxFbbInstallation;
using testing::ShellQuoted;

TEST(LinuxFbbUpkeep, TheMaintenanceProgramRunsTheNightAndReportsToTheSysop) {
  LinuxFbbInstallation bbs(168);
  std::ofstream(bbs.Host("etc/ax25/fbb/VORLANE.CFG"), std::ios::app | std::ios::binary) << "SysopReport = Y\n";
  const std::string script = std::string(VORLANE_SOURCE_DIR) + "/examples/linfbb/30_vorlane";
  const std::string command =
      "cd / && env -i PATH=/usr/bin:/bin CONFDIR=" + ShellQuoted(bbs.Host("etc/ax25/fbb")) +
      " DATADIR=" + ShellQuoted(bbs.DataFolder()) + " DOSDIR=" + ShellQuoted(bbs.Host("var/ax25/fbb/fbbdos")) +
      " MAILIN=" + ShellQuoted(bbs.Host("var/ax25/fbb/mail/mail.in")) + " VORLANE=" + ShellQuoted(VORLANE_BINARY) +
      " VORLANE_LOG_DIR=" + ShellQuoted(bbs.Host("logs")) + " " + ShellQuoted(script) + " > " +
      ShellQuoted(bbs.Host("out.txt")) + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bbs.dir().ReadFile("out.txt");
  EXPECT_NE(bbs.List().find("F6FBB SysOp of F6FBB.FMLR.FRA.EU"), std::string::npos);
  EXPECT_NE(bbs.List().find("PKZIP 2.04g"), std::string::npos) << "the sysop's label, found ignoring case";

  const std::string mail = bbs.dir().ReadFile("var/ax25/fbb/mail/mail.in");
  EXPECT_TRUE(mail.starts_with("SP F6FBB\nVorlane: ")) << mail;
  EXPECT_TRUE(mail.ends_with("\n/EX\n")) << mail;
  EXPECT_EQ(mail.find('\r'), std::string::npos) << "LF, as the Linux FBB's own tools write";
  EXPECT_FALSE(bbs.dir().Exists("var/ax25/fbb/mail/mail.lck"));
}

}  // namespace
}  // namespace vorlane
