// --check through the binary, on a temporary installation: what it says of
// the sample, that it leaves every file and folder of the installation as
// it was (no file made, not even for a moment), and that where a run would
// fail it fails the same way: the same lines on standard error, the same
// exit code.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/installation.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using testing::LabelSpec;

const char kSquare[] = "\xE2\x96\xA0";  // the filled square of the PC character set

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Everything below a folder, the folder included: each entry's kind, size,
// links and last change and modification (a file made and removed again
// changes its folder's), and each file's bytes.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  auto note = [&](const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    std::ostringstream what;
    what << std::oct << st.st_mode << std::dec << " " << st.st_size << " " << st.st_nlink << " " << st.st_mtim.tv_sec
         << "." << st.st_mtim.tv_nsec << " " << st.st_ctim.tv_sec << "." << st.st_ctim.tv_nsec;
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      what << " " << std::string(std::istreambuf_iterator<char>(in), {});
    }
    entries[fs::relative(path, root).string()] = what.str();
  };
  note(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) note(entry.path());
  return entries;
}

// The sample installation of examples/bbs in a test's own installation.
class CheckEndToEnd : public ::testing::Test {
 protected:
  CheckEndToEnd() {
    fs::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", bbs_.dir().path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // --check, which must leave the installation (its own files' folder
  // included) exactly as it was.
  testing::BinaryResult Check(std::vector<std::string> args = {"--check"},
                              std::vector<std::pair<std::string, std::string>> extra_env = {}) {
    const auto before = Snapshot(bbs_.dir().path());
    auto result = bbs_.Run(std::move(args), VORLANE_BINARY, std::move(extra_env), 0, user_);
    EXPECT_EQ(Snapshot(bbs_.dir().path()), before) << "the check changed the installation";
    result.out = Replaced(result.out, bbs_.dir().path(), "<bbs>");
    result.err = Replaced(result.err, bbs_.dir().path(), "<bbs>");
    return result;
  }
  testing::BinaryResult RunIt(std::vector<std::pair<std::string, std::string>> extra_env = {}) {
    auto result = bbs_.Run({}, VORLANE_BINARY, std::move(extra_env), 0, user_);
    result.err = Replaced(result.err, bbs_.dir().path(), "<bbs>");
    return result;
  }
  // The run log's last line.
  std::string LastRunLine() const {
    std::string log = bbs_.dir().ReadFile("VORLANE.RUN");
    if (!log.empty() && log.back() == '\n') log.pop_back();
    return log.substr(log.rfind('\n') + 1);
  }
  // From now on the runs are a plain user's, who owns the installation:
  // root may write any folder.
  void AsPlainUser() {
    if (geteuid() != 0) return;
    user_ = 65534;
    fs::permissions(bbs_.dir().path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    for (const auto& entry : fs::recursive_directory_iterator(bbs_.dir().path())) {
      ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(lchown(bbs_.dir().path().c_str(), 65534, 65534), 0);
  }
  Installation bbs_;
  int user_ = -1;
};

TEST_F(CheckEndToEnd, TheSampleSaysWhatARunWouldDoAndAgreesWithTheRun) {
  // The word DEBUG and screenshots asked for change nothing: a check makes
  // neither log nor pictures.
  const auto result = Check({"--check", "DEBUG"}, {{"VORLANE_SCREENSHOTS", bbs_.Host("shots")}});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "VORLANE.CFG: C:\\FBB\\VORLANE.CFG (<bbs>/c/FBB/VORLANE.CFG)\n"
            "  list: C:\\YAPP\\ALLFILES.TXT (<bbs>/c/YAPP/ALLFILES.TXT)\n"
            "  footer: C:\\FBB\\FOOTER.TXT (<bbs>/c/FBB/FOOTER.TXT)\n"
            "  default description: No description available\n"
            "  new labels: Y (written)\n"
            "Settings:\n"
            "  Syslog = N (default)\n"
            "  ArchiveText = N (default)\n"
            "  MoreArchives = N (default)\n"
            "  SevenPlus = N (default)\n"
            "  ImproveLabels = N (default)\n"
            "  NewFilesList = (none) (default)\n"
            "  NewFilesDays = 7 (default)\n"
            "  Utf8List = (none) (default)\n"
            "  HtmlList = (none) (default)\n"
            "  JsonList = (none) (default)\n"
            "  AsciiFrames = N (default)\n"
            "  SysopReport = N (default)\n"
            "  MailIn = (none) (default)\n"
            "  NewFilesBulletin = (none) (default)\n  NewFilesFeed = (none) (default)\n"
            "INIT.SRV: C:\\FBB\\INIT.SRV (<bbs>/c/FBB/INIT.SRV)\n"
            "  BBS: PI8ZEB\n"
            "  sysop: PA3SYS\n"
            "  label folder: C:\\FBB\\SYSTEM\\ (<bbs>/c/FBB/SYSTEM)\n"
            "YAPP drives:\n"
            "  A: C:\\YAPP\\ (<bbs>/c/YAPP)\n"
            "  B: D:\\PUB\\ (<bbs>/d/PUB)\n"
            "Lock: free (no run at work on this installation)\n"
            "Labels: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (<bbs>/c/FBB/SYSTEM/YAPPLBL.DAT): 14 labels read\n"
            "  kept: 9 (5 directories for the list, 4 files)\n"
            "  dropped: 5\n"
            "    A:\\ = C:\\YAPP\\: a YAPP drive's own root (its root entry stands for it)\n"
            "    A:\\..\\FBB\\INIT.SRV = C:\\YAPP\\..\\FBB\\INIT.SRV: its path steps up (\\.)\n"
            "    A:\\OLDSTUFF = C:\\YAPP\\OLDSTUFF: the file or directory is gone\n"
            "    A:\\UTIL\\GONE.ZIP = C:\\YAPP\\UTIL\\GONE.ZIP: the file or directory is gone\n"
            "    A:\\UTIL\\PKZ204G.EXE = C:\\YAPP\\UTIL\\PKZ204G.EXE: the same path as the label before it\n"
            "Directories to list: 10\n"
            "  A:\\  C:\\YAPP (<bbs>/c/YAPP)  ROOT\n"
            "  A:\\GAMES  C:\\YAPP\\GAMES (<bbs>/c/YAPP/GAMES)  Games for DOS\n"
            "  A:\\HAM  C:\\YAPP\\HAM (<bbs>/c/YAPP/HAM)  Amateur radio software\n"
            "  A:\\HAM\\DOS  C:\\YAPP\\HAM\\DOS (<bbs>/c/YAPP/HAM/DOS)  Old DOS programs for packet radio\n"
            "  A:\\HAM\\DOS\\TOOLS  C:\\YAPP\\HAM\\DOS\\TOOLS (<bbs>/c/YAPP/HAM/DOS/TOOLS)  Unlabeled directory\n"
            "  A:\\PICTURES  C:\\YAPP\\PICTURES (<bbs>/c/YAPP/PICTURES)  Unlabeled directory\n"
            "  A:\\UTIL  C:\\YAPP\\UTIL (<bbs>/c/YAPP/UTIL)  Utilities for the sysop\n"
            "  B:\\  D:\\PUB (<bbs>/d/PUB)  ROOT\n"
            "  B:\\DOCS  D:\\PUB\\DOCS (<bbs>/d/PUB/DOCS)  Documentation\n"
            "  B:\\SOFT  D:\\PUB\\SOFT (<bbs>/d/PUB/SOFT)  Unlabeled directory\n"
            "List: C:\\YAPP\\ALLFILES.TXT (<bbs>/c/YAPP/ALLFILES.TXT): can be written\n"
            "New labels: 25 (25 files without a label)\n"
            "Footer: C:\\FBB\\FOOTER.TXT (<bbs>/c/FBB/FOOTER.TXT): copied into the list\n"
            "Run log: <bbs>/VORLANE.RUN: can be written\n"
            "Debug log (with DEBUG): <bbs>/VORLANE.LOG\n"
            "A run would work.\n");
  // With --verbose each file that would get a new label is named, the list
  // itself among them (the run makes it in a listed directory).
  const auto verbose = Check({"--check", "--verbose"});
  EXPECT_NE(verbose.out.find("New labels: 25 (25 files without a label)\n  C:\\YAPP\\"), std::string::npos)
      << verbose.out;
  EXPECT_NE(verbose.out.find("\n  C:\\YAPP\\ALLFILES.TXT\n"), std::string::npos) << verbose.out;
  EXPECT_NE(verbose.out.find("\n  D:\\PUB\\SOFT\\"), std::string::npos) << verbose.out;

  // The run that follows does what the check said.
  const std::string labels_before = bbs_.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  ASSERT_EQ(RunIt().exit_code, 0);
  EXPECT_NE(LastRunLine().find(" exit=0 labels=14 dropped=5 added=25 "), std::string::npos) << LastRunLine();
  EXPECT_NE(LastRunLine().find(" dirs=10 "), std::string::npos) << LastRunLine();
  std::string list = bbs_.dir().ReadFile("c/YAPP/ALLFILES.TXT");
  for (const char* block : {"A:\\GAMES", "A:\\HAM\\DOS\\TOOLS", "B:\\SOFT"}) {
    EXPECT_NE(list.find(block), std::string::npos) << block;
  }
  for (const LabelSpec& kept : testing::LabelsOf(bbs_.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"))) {
    for (const char* dropped : {"OLDSTUFF", "GONE.ZIP", "INIT.SRV"}) {
      EXPECT_EQ(kept.path.find(dropped), std::string::npos) << kept.path;
    }
  }
  EXPECT_NE(bbs_.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"), labels_before);
}

// Where a run would fail, the check fails so too: the run's lines on
// standard error, its exit code; and on standard output what it found
// before, never that a run would work.
struct FailureCase {
  const char* name;
  std::function<void(const Installation&)> setup;
  int code;
  std::string line;  // a line of the run's on standard error
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class CheckFailsAsTheRun : public CheckEndToEnd, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CheckFailsAsTheRun, WithTheRunsLinesAndExitCode) {
  const FailureCase& c = GetParam();
  c.setup(bbs_);
  // The lock, where a case takes it, as another run would hold it.
  const int folder = open(bbs_.Host("c/FBB/SYSTEM").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const bool hold_lock = std::string(c.name) == "lock_held";
  if (hold_lock) {
    ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  }

  const auto checked = Check();
  EXPECT_EQ(checked.exit_code, c.code) << checked.out << checked.err;
  EXPECT_NE(checked.err.find(c.line), std::string::npos) << checked.err;
  EXPECT_NE(checked.err.find("\nvorlane: "), std::string::npos) << "the line that says what and where";
  EXPECT_EQ(checked.out.find("A run would work"), std::string::npos) << checked.out;

  const auto ran = RunIt();
  EXPECT_EQ(ran.exit_code, checked.exit_code);
  EXPECT_EQ(ran.err, checked.err);
  close(folder);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStop, CheckFailsAsTheRun,
    ::testing::Values(
        FailureCase{"no_label_file", [](const Installation& bbs) { fs::remove(bbs.Host("c/FBB/SYSTEM/YAPPLBL.DAT")); },
                    1, std::string("\n") + kSquare + " YAPPLBL.DAT not found\n"},
        FailureCase{"no_init_srv", [](const Installation& bbs) { fs::remove(bbs.Host("c/FBB/INIT.SRV")); }, 1,
                    "INIT.SRV not found\n"},
        FailureCase{"no_config", [](const Installation& bbs) { fs::remove(bbs.Host("c/FBB/VORLANE.CFG")); }, 1,
                    std::string(kSquare) + " VORLANE.CFG not found!\n"},
        FailureCase{"three_labels",
                    [](const Installation& bbs) {
                      bbs.Labels("c/FBB/SYSTEM", {{"A:\\NEWS.TXT", "a"}, {"A:\\README.TXT", "b"}, {"A:\\UTIL", "c"}});
                    },
                    1, std::string(kSquare) + " YAPPLBL.DAT contains not enough information!\n"},
        FailureCase{"read_only_label_file",
                    [](const Installation& bbs) { chmod(bbs.Host("c/FBB/SYSTEM/YAPPLBL.DAT").c_str(), 0444); }, 5,
                    std::string(kSquare) + " YAPPLBL.DAT is there, but it cannot be written:\n"},
        FailureCase{"list_folder_missing",
                    [](const Installation& bbs) {
                      bbs.Config("C:\\NOWHERE\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
                    },
                    1, "Error nr.3 creating file-list\n"},
        FailureCase{"lock_held", [](const Installation&) {}, 75,
                    " Another Vorlane run holds the lock on C:\\FBB\\SYSTEM\\"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The check says every warning a run gives, and ends as the run does: a
// table of broken installations, each checked and then run, their
// standard errors compared line for line and their exit codes.
struct BrokenCase {
  const char* name;
  std::function<void(const Installation&)> setup;
  std::vector<std::pair<std::string, std::string>> env;  // besides the installation's
  int code;
  std::string line;  // a line both say on standard error
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class CheckPredictsTheRun : public CheckEndToEnd, public ::testing::WithParamInterface<BrokenCase> {};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void AddSetting(const Installation& bbs, const std::string& line) {
  std::ifstream in(bbs.Host("c/FBB/VORLANE.CFG"), std::ios::binary);
  std::string cfg((std::istreambuf_iterator<char>(in)), {});
  bbs.dir().WriteFile("c/FBB/VORLANE.CFG", cfg + line + "\n");
}

TEST_P(CheckPredictsTheRun, SameWarningsSameExitCode) {
  const BrokenCase& c = GetParam();
  c.setup(bbs_);
  AsPlainUser();
  std::vector<std::pair<std::string, std::string>> env;
  for (const auto& [name, value] : c.env) env.emplace_back(name, Replaced(value, "<bbs>", bbs_.dir().path()));

  const auto checked = Check({"--check"}, env);
  EXPECT_EQ(checked.exit_code, c.code) << checked.out << checked.err;
  EXPECT_NE(checked.err.find(c.line), std::string::npos) << checked.err;
  EXPECT_EQ(checked.out.find("A run would work") != std::string::npos, c.code == 0) << checked.out;
  // Each warning of standard error is on standard output too, in its place.
  for (const std::string& line : Lines(checked.err)) {
    if (!line.starts_with("vorlane: warning: ") || line.starts_with("vorlane: warning: run log ")) continue;
    EXPECT_NE(checked.out.find("  warning: " + line.substr(18) + "\n"), std::string::npos) << line;
  }

  const auto ran = RunIt(env);
  EXPECT_EQ(ran.exit_code, checked.exit_code);
  EXPECT_EQ(Lines(ran.err), Lines(checked.err));
}

INSTANTIATE_TEST_SUITE_P(
    BrokenInstallations, CheckPredictsTheRun,
    ::testing::Values(
        BrokenCase{"html_list_in_a_missing_folder",
                   [](const Installation& bbs) { AddSetting(bbs, "HtmlList = C:\\WWW\\FILES.HTM"); },
                   {},
                   0,
                   "vorlane: warning: HtmlList C:\\WWW\\FILES.HTM cannot be created (DOS error 3): it is not "
                   "written\n"},
        BrokenCase{"json_list_over_the_main_list",
                   [](const Installation& bbs) { AddSetting(bbs, "JsonList = C:\\YAPP\\ALLFILES.TXT"); },
                   {},
                   0,
                   "vorlane: warning: JsonList C:\\YAPP\\ALLFILES.TXT names a list written already: it is not "
                   "written\n"},
        BrokenCase{"utf8_list_a_folder",
                   [](const Installation& bbs) { AddSetting(bbs, "Utf8List = C:\\YAPP\\GAMES"); },
                   {},
                   0,
                   "vorlane: warning: Utf8List C:\\YAPP\\GAMES cannot be created (DOS error 5)"},
        BrokenCase{"run_log_folder_not_writable",
                   [](const Installation& bbs) {
                     bbs.Folder("logs");
                     fs::permissions(bbs.Host("logs"), fs::perms::owner_read | fs::perms::owner_exec);
                   },
                   {{"VORLANE_LOG_DIR", "<bbs>/logs"}},
                   0,
                   "vorlane: warning: run log <bbs>/logs/VORLANE.RUN: Permission denied\n"},
        BrokenCase{"footer_missing",
                   [](const Installation& bbs) { fs::remove(bbs.Host("c/FBB/FOOTER.TXT")); },
                   {},
                   0,
                   "vorlane: warning: footer C:\\FBB\\FOOTER.TXT cannot be read (DOS error 2): the list ends with "
                   "the standard footer\n"},
        BrokenCase{"five_labels_two_stale",
                   [](const Installation& bbs) {
                     bbs.Labels("c/FBB/SYSTEM", {{"A:\\NEWS.TXT", "a"},
                                                 {"A:\\README.TXT", "b"},
                                                 {"A:\\UTIL", "c"},
                                                 {"A:\\GONE.ZIP", "d"},
                                                 {"A:\\OLDSTUFF", "e"}});
                   },
                   {},
                   1,
                   std::string(kSquare) + " YAPPLBL.DAT contains not enough information!\n"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// What cannot be read is named, by the check as by the run: an archive
// (described as without its contents, as before), a folder to be listed,
// and a label below it (kept).
TEST_F(CheckEndToEnd, WhatCannotBeReadIsAWarningThatNamesIt) {
  bbs_.File("c/YAPP/GAMES/LOCKED.ZIP", "PK\x03\x04 not much of an archive");
  bbs_.File("c/YAPP/PRIVATE/SECRET.ZIP", "PK");
  {
    std::ofstream labels(bbs_.Host("c/FBB/SYSTEM/YAPPLBL.DAT"), std::ios::binary | std::ios::app);
    labels << testing::LabelFileBytes({{"A:\\PRIVATE\\SECRET.ZIP", "A secret"}});
  }
  AsPlainUser();
  chmod(bbs_.Host("c/YAPP/GAMES/LOCKED.ZIP").c_str(), 0);
  chmod(bbs_.Host("c/YAPP/PRIVATE").c_str(), 0);
  const auto checked = Check();
  const auto ran = RunIt();
  EXPECT_EQ(Lines(checked.err), Lines(ran.err)) << "the check names them as the run";
  EXPECT_EQ(checked.exit_code, 0);
  chmod(bbs_.Host("c/YAPP/PRIVATE").c_str(), 0755);
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.err,
            "vorlane: warning: 1 label below C:\\YAPP\\ could not be looked at (error 5 at "
            "C:\\YAPP\\PRIVATE\\SECRET.ZIP): it is kept\n"
            "vorlane: warning: C:\\YAPP\\GAMES\\LOCKED.ZIP cannot be read (DOS error 5): described without its "
            "contents\n"
            "vorlane: warning: C:\\YAPP\\PRIVATE cannot be read (DOS error 5): its block lists no files\n");
  const std::string list = bbs_.dir().ReadFile("c/YAPP/ALLFILES.TXT");
  EXPECT_NE(list.find("LOCKED.ZIP"), std::string::npos);
  EXPECT_NE(list.find("A:\\PRIVATE"), std::string::npos);
  EXPECT_NE(LastRunLine().find(" warnings=3 -- "), std::string::npos) << LastRunLine();
}

// A drive that is not there keeps its labels: the run works, with the
// run's warning, and the check says where each YAPP drive maps.
TEST_F(CheckEndToEnd, AMissingDriveIsSaidAndKeepsItsLabels) {
  fs::remove_all(bbs_.Host("d/PUB"));
  const auto checked = Check();
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_NE(checked.out.find("\n  B: D:\\PUB\\ (<bbs>/d/PUB) is not there: its labels are kept\n"), std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("\n  kept: 9 (4 directories for the list, 3 files, 2 not looked at: see the warnings)\n"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("\n  warning: D:\\PUB\\ (<bbs>/d/PUB) is not there: its 2 labels are kept\n"),
            std::string::npos)
      << checked.out;
  EXPECT_TRUE(checked.out.ends_with("\nA run would work, with 1 warning.\n")) << checked.out;
  EXPECT_EQ(checked.err, RunIt().err);
}

// A run puts a missing label file back from YAPPLBL.OLD; the check says so
// and puts nothing back.
TEST_F(CheckEndToEnd, WhatARunWouldMendIsSaidNotDone) {
  fs::rename(bbs_.Host("c/FBB/SYSTEM/YAPPLBL.DAT"), bbs_.Host("c/FBB/SYSTEM/YAPPLBL.OLD"));
  const auto checked = Check();
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_NE(checked.out.find("\nLabels: YAPPLBL.DAT is missing: a run puts it back from YAPPLBL.OLD (14 labels) and "
                             "sorts that\nLabels: C:\\FBB\\SYSTEM\\YAPPLBL.OLD (<bbs>/c/FBB/SYSTEM/YAPPLBL.OLD): 14 "
                             "labels read\n  kept: 9 "),
            std::string::npos)
      << checked.out;
  EXPECT_FALSE(bbs_.dir().Exists("c/FBB/SYSTEM/YAPPLBL.DAT"));
}

// A label file too large to sort is left as it is by a run: the check says
// so, and the table holds the roots and what lies below them, as the run's.
TEST_F(CheckEndToEnd, ALabelFileTooLargeToSortIsSaidAndLeft) {
  std::vector<LabelSpec> labels(15001, LabelSpec{"A:\\NEWS.TXT", "News"});
  bbs_.Labels("c/FBB/SYSTEM", labels);
  const auto checked = Check();
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_NE(checked.out.find("\nLabels: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (<bbs>/c/FBB/SYSTEM/YAPPLBL.DAT): 15001 "
                             "labels, more than 15000: a run leaves the file as it is, unsorted\n"
                             "Directories to list: 8\n"),
            std::string::npos)
      << checked.out;
  ASSERT_EQ(RunIt().exit_code, 0);
  EXPECT_NE(LastRunLine().find(" labels=15001 dropped=0 "), std::string::npos) << LastRunLine();
  EXPECT_NE(LastRunLine().find(" dirs=8 "), std::string::npos) << LastRunLine();
}

// Each setting with its value and where it came from; a line with a bad
// value is shown with its warning, and the setting keeps its default.
TEST_F(CheckEndToEnd, EverySettingWithWhereItsValueCameFrom) {
  struct Case {
    const char* line;
    std::string shown;
  };
  const std::string cfg = bbs_.dir().ReadFile("c/FBB/VORLANE.CFG");
  const int next_line = static_cast<int>(std::count(cfg.begin(), cfg.end(), '\n')) + 1;
  const std::string at = "line " + std::to_string(next_line);
  // The settings after Syslog at their defaults: the descriptions', then the lists'.
  const std::string descriptions =
      "  ArchiveText = N (default)\n  MoreArchives = N (default)\n  SevenPlus = N (default)\n"
      "  ImproveLabels = N (default)\n";
  const std::string lists =
      "  NewFilesList = (none) (default)\n  NewFilesDays = 7 (default)\n  Utf8List = (none) (default)\n"
      "  HtmlList = (none) (default)\n  JsonList = (none) (default)\n  AsciiFrames = N (default)\n  SysopReport = N "
      "(default)\n  MailIn = (none) (default)\n  NewFilesBulletin = (none) (default)\n  NewFilesFeed = (none) "
      "(default)\n";
  const std::string lists_html_set =
      "  NewFilesList = (none) (default)\n  NewFilesDays = 7 (default)\n"
      "  Utf8List = (none) (default)\n  HtmlList = C:\\FBB\\LIST.HTM (" +
      at +
      ")\n  JsonList = (none) (default)\n  AsciiFrames = N (default)\n  SysopReport = N (default)\n  MailIn = (none) "
      "(default)\n  NewFilesBulletin = (none) (default)\n  NewFilesFeed = (none) (default)\n";
  for (const Case& c :
       {Case{"Syslog = yes", "  Syslog = Y (" + at + ")\n" + descriptions + lists},
        Case{"syslog = maybe", "  Syslog = N (default)\n" + descriptions + lists + "  warning: C:\\FBB\\VORLANE.CFG " +
                                   at + ": bad value 'maybe' for Syslog (Y or N)\n"},
        Case{"Colour = blue", "  Syslog = N (default)\n" + descriptions + lists + "  warning: C:\\FBB\\VORLANE.CFG " +
                                  at + ": unknown setting 'Colour'\n"},
        Case{"improvelabels = yes",
             "  Syslog = N (default)\n  ArchiveText = N (default)\n  MoreArchives = N "
             "(default)\n  SevenPlus = N (default)\n  ImproveLabels = Y (" +
                 at + ")\n" + lists},
        Case{"HtmlList = C:\\FBB\\LIST.HTM", "  Syslog = N (default)\n" + descriptions + lists_html_set}}) {
    bbs_.dir().WriteFile("c/FBB/VORLANE.CFG", cfg + c.line + "\n");
    const auto checked = Check();
    EXPECT_EQ(checked.exit_code, 0) << c.line;
    EXPECT_NE(checked.out.find("\nSettings:\n" + c.shown + "INIT.SRV: "), std::string::npos) << checked.out;
    // The warning goes to standard error as a run's does.
    EXPECT_EQ(checked.err.find("vorlane: warning: "),
              c.shown.find("warning") == std::string::npos ? std::string::npos : 0)
        << checked.err;
  }
}

}  // namespace
}  // namespace vorlane
