// Runs of the binary on a Linux FBB installation made by tools/make_linfbb.py,
// with nothing but its fbb.conf to go by (--fbb-conf or FBBCONF): the files
// it reads and writes are those fbb.conf names, a second run changes
// nothing, --check says where each value came from, and an fbb.conf it
// cannot use ends the run before anything is read or written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/fbb_conf.h"
#include "support/installation.h"
#include "support/linux_fbb_installation.h"

namespace vorlane {
namespace {

using testing::BinaryRun;
using testing::FolderNames;
using testing::LinuxFbbInstallation;
using testing::LinuxFbbLabel;
using testing::LinuxFbbLabels;
using testing::MaskList;
using testing::RunVorlaneBinary;

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos ||
         ("\n" + text).find("\n" + line + "\r\n") != std::string::npos;
}

const LinuxFbbLabel* FindLabel(const std::vector<LinuxFbbLabel>& labels, const std::string& path) {
  const auto found = std::find_if(labels.begin(), labels.end(), [&](const LinuxFbbLabel& l) { return l.path == path; });
  return found == labels.end() ? nullptr : &*found;
}

TEST(LinuxFbbE2eTest, RunsOnTheFilesFbbConfNames) {
  LinuxFbbInstallation bbs(160);
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(HasLine(result.err, "vorlane: warning: drive A: (* in fbbdos) is not there: its label is kept"))
      << result.err;

  // The list where VORLANE.CFG beside fbb.conf puts it: C: is the fbbdos
  // folder; the header names the call and the sysop of fbb.conf; the block
  // of the YAPP folder; the footer found beside fbb.conf (no drive letter).
  const std::string list = bbs.List();
  EXPECT_TRUE(HasLine(list, std::string(21, ' ') + "F6FBB SysOp of F6FBB.FMLR.FRA.EU")) << list;
  EXPECT_NE(list.find(" Directory: C:\\yapp "), std::string::npos) << list;
  EXPECT_NE(list.find("\r\n73 de F6FBB"), std::string::npos);

  // The label file in the data folder, under its own name: nothing beside
  // it in another letter case.
  for (const std::string& name : FolderNames(bbs.DataFolder())) EXPECT_NE(name, "YAPPLBL.DAT");
  const std::string bytes = bbs.LabelFile();
  EXPECT_EQ(bytes.size() % 160, 0U);
  const auto labels = LinuxFbbLabels(bytes, 160);
  const LinuxFbbLabel* pkzip = FindLabel(labels, "C:\\yapp\\util\\pkz204g.exe");
  ASSERT_NE(pkzip, nullptr);
  EXPECT_EQ(pkzip->text, "PKZIP 2.04g");
  EXPECT_EQ(pkzip->owner, "F6FBB");
  // On a drive fbbdos gives no folder: kept. On E:, the second folder of
  // fbbdos: looked up there and kept. Gone from the YAPP folder: dropped.
  EXPECT_NE(FindLabel(labels, "A:\\old\\qsl.zip"), nullptr);
  EXPECT_NE(FindLabel(labels, "E:\\kepler.txt"), nullptr);
  EXPECT_EQ(FindLabel(labels, "C:\\yapp\\gone.zip"), nullptr);

  // Nothing written where the run started, nor beside fbb.conf.
  EXPECT_TRUE(FolderNames(bbs.Host("start")).empty());
  const std::vector<std::string> conf_folder = {"FOOTER.TXT", "VORLANE.CFG", "fbb.conf"};
  EXPECT_EQ(FolderNames(bbs.Host("etc/ax25/fbb")), conf_folder);
}

TEST(LinuxFbbE2eTest, ASecondRunChangesNothing) {
  LinuxFbbInstallation bbs(160, 'N');
  ASSERT_EQ(bbs.Run().exit_code, 0);
  const std::string labels = bbs.LabelFile();
  const std::string list = MaskList(bbs.List());
  ASSERT_EQ(bbs.Run().exit_code, 0);
  EXPECT_EQ(bbs.LabelFile(), labels);
  EXPECT_EQ(MaskList(bbs.List()), list);
}

TEST(LinuxFbbE2eTest, CheckSaysWhereEachValueCameFrom) {
  LinuxFbbInstallation bbs(160);
  const std::string before = bbs.LabelFile();
  const auto result = bbs.Run({"--check"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string var = bbs.Host("var/ax25/fbb");
  const std::string expected[] = {
      "VORLANE.CFG: J:\\VORLANE.CFG (" + bbs.Host("etc/ax25/fbb") + "/VORLANE.CFG)",
      "fbb.conf: " + bbs.Conf(),
      "  BBS: F6FBB.FMLR.FRA.EU (callsign, line 14)",
      "  sysop: F6FBB (sysop, line 24)",
      "  label folder: I:\\ (" + var + ") (data, line 41)",
      "  YAPP folder: C:\\yapp (" + var + "/fbbdos/yapp) (yapp, line 56)",
      "  import: " + var + "/mail/mail.in (import, line 62)",
      "Drives (fbbdos, line 53):",
      "  A: * (none)",
      "  B: * (none)",
      "  C: C:\\ (" + var + "/fbbdos)",
      "  D: * (none)",
      "  E: E:\\ (" + var + "/pub)",
      "  H: * (none)",
  };
  for (const std::string& line : expected) EXPECT_TRUE(HasLine(result.out, line)) << line << "\n" << result.out;
  EXPECT_EQ(bbs.LabelFile(), before);
}

TEST(LinuxFbbE2eTest, FbbConfFromTheEnvironmentAsTheLinuxFbbReadsIt) {
  LinuxFbbInstallation bbs(160);
  const auto by_option = bbs.Run({"--check"});
  const auto by_variable = bbs.RunWith({"--check"}, {{"FBBCONF", bbs.Conf()}});
  EXPECT_EQ(by_variable.exit_code, 0);
  EXPECT_EQ(by_variable.out, by_option.out);
  EXPECT_EQ(by_variable.err, by_option.err);
  // The option comes first.
  const auto both = bbs.Run({"--check"}, {{"FBBCONF", bbs.Host("nowhere.conf")}});
  EXPECT_EQ(both.out, by_option.out);
}

TEST(LinuxFbbE2eTest, AnUnusableFbbConfEndsBeforeAnything) {
  struct Case {
    const char* name;
    std::string from, to;  // the line of fbb.conf replaced
    std::string error;     // the line on standard error, from its start
  };
  const std::string conf_line = "yapp = ";
  const Case cases[] = {
      {"no yapp line",
       "\nyapp = ", "\n#yapp = ", "vorlane: <conf>: no yapp line: the Linux FBB would take the default"},
      {"no such data folder", "\ndata = ", "\ndata = /nonexistent", "vorlane: <conf> line 41: data = /nonexistent"},
      {"yapp on no drive", "\nyapp = ", "\nyapp = /srv/yapp #", "vorlane: <conf> line 56: yapp = /srv/yapp #"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
      LinuxFbbInstallation bbs(160);
      std::string conf = bbs.dir().ReadFile("etc/ax25/fbb/fbb.conf");
      conf.replace(conf.find(c.from), c.from.size(), c.to);
      bbs.dir().WriteFile("etc/ax25/fbb/fbb.conf", conf);
      const std::string labels = bbs.LabelFile();
      const auto result = bbs.Run(args);
      EXPECT_EQ(result.exit_code, 1) << c.name;
      std::string expected = c.error;
      expected.replace(expected.find("<conf>"), 6, bbs.Conf());
      EXPECT_TRUE(result.err.starts_with(expected)) << c.name << ": " << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      EXPECT_EQ(result.out, "") << c.name;
      EXPECT_EQ(bbs.LabelFile(), labels) << c.name;
      EXPECT_EQ(FolderNames(bbs.Host("var/ax25/fbb/fbbdos")), std::vector<std::string>{"yapp"}) << c.name;
    }
  }
}

TEST(LinuxFbbE2eTest, AMissingFbbConfIsSaid) {
  LinuxFbbInstallation bbs(160);
  const auto missing = bbs.RunWith({"--fbb-conf", bbs.Host("none.conf")}, {});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "vorlane: the Linux FBB's configuration " + bbs.Host("none.conf") +
                             " cannot be read: No such file or directory\n");
  const auto no_value = bbs.RunWith({"--fbb-conf"}, {});
  EXPECT_EQ(no_value.exit_code, 2);
  EXPECT_TRUE(no_value.err.starts_with("vorlane: option '--fbb-conf' needs a value\n")) << no_value.err;
}

// Debian's fbbgetconf (tools/install-deps.sh test) reads the tool's fbb.conf
// as the program does: the same value for every key the run takes.
TEST(LinuxFbbE2eTest, FbbGetConfReadsTheToolsFileAlike) {
  const std::string fbbgetconf = "/usr/sbin/fbbgetconf";
  if (!std::filesystem::exists(fbbgetconf)) GTEST_SKIP() << fbbgetconf << " is not installed (Debian's package fbb)";
  LinuxFbbInstallation bbs(168);
  const FbbConf conf = FbbConf::Parse(bbs.dir().ReadFile("etc/ax25/fbb/fbb.conf"));
  for (const char* key : {"callsign", "sysop", "data", "fbbdos", "yapp", "import"}) {
    BinaryRun run;
    run.binary = fbbgetconf;
    run.args = {"-f", bbs.Conf(), key};
    const auto result = RunVorlaneBinary(run);
    ASSERT_EQ(result.exit_code, 0) << key << ": " << result.err;
    const FbbConfLine* line = conf.Find(key);
    ASSERT_NE(line, nullptr) << key;
    EXPECT_EQ(result.out, line->value + "\n") << key;
  }
}

// An empty FBBCONF is none: the sample installation runs as the classic one,
// to the byte of its list and its labels.
TEST(LinuxFbbE2eTest, AnEmptyFbbConfIsAClassicRun) {
  std::string lists[2], labels[2];
  for (int i = 0; i < 2; ++i) {
    testing::TempDir dir;
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir.path(),
                          std::filesystem::copy_options::recursive);
    BinaryRun run;
    run.env = {{"VORLANE_DRIVE_C", dir.Path("c")},
               {"VORLANE_DRIVE_D", dir.Path("d")},
               {"FBB", "C:\\FBB"},
               {"TZ", "UTC"},
               {"VORLANE_LOG_DIR", dir.path()}};
    if (i == 1) run.env["FBBCONF"] = "";
    const auto result = RunVorlaneBinary(run);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    lists[i] = MaskList(dir.ReadFile("c/YAPP/ALLFILES.TXT"));
    labels[i] = dir.ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  }
  EXPECT_EQ(lists[1], lists[0]);
  EXPECT_EQ(labels[1], labels[0]);
}

}  // namespace
}  // namespace vorlane
