// The program as cron runs it: no display, standard output thrown away,
// standard error kept. A run that goes well says nothing; one that fails
// leaves its own lines, the exit report and the line that says what it was
// doing to which file and why; --verbose names every directory and file on
// standard output; every run, debug or not, leaves one line in the run log.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryResult;
using testing::BinaryRun;
using testing::TempDir;

const char kSquare[] = "\xE2\x96\xA0";

// A copy of the sample installation (examples/bbs) with its own log folder.
class SampleInCron : public ::testing::Test {
 protected:
  SampleInCron() {
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir_.Path("bbs"),
                          std::filesystem::copy_options::recursive);
  }
  BinaryResult Run(std::vector<std::string> args = {}, size_t file_size_limit = 0, int pending_signal = 0) const {
    BinaryRun run;
    run.args = std::move(args);
    run.file_size_limit = file_size_limit;
    run.pending_signal = pending_signal;
    run.env = {{"VORLANE_DRIVE_C", dir_.Path("bbs/c")},
               {"VORLANE_DRIVE_D", dir_.Path("bbs/d")},
               {"FBB", "C:\\FBB"},
               {"TZ", "UTC"},
               {"VORLANE_LOG_DIR", dir_.Path("logs")}};
    run.cwd = dir_.path();
    run.timeout_seconds = 60;
    return RunVorlaneBinary(run);
  }
  std::vector<std::string> RunLogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(dir_.Exists("logs/VORLANE.RUN") ? dir_.ReadFile("logs/VORLANE.RUN") : "");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  TempDir dir_;
};

TEST_F(SampleInCron, ARunThatGoesWellSaysNothing) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"DEBUG"}, {"-q"}, {"--no-show"}}) {
    const BinaryResult result = Run(args);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "") << "nothing for cron to mail";
    EXPECT_EQ(result.err, "") << "nothing that >/dev/null would keep";
  }
  EXPECT_TRUE(dir_.Exists("bbs/c/YAPP/ALLFILES.TXT"));
}

TEST_F(SampleInCron, AMissingLabelFileLeavesItsLinesTheReportAndWhereOnStandardError) {
  std::filesystem::remove(dir_.Path("bbs/c/FBB/SYSTEM/YAPPLBL.DAT"));
  const BinaryResult result = Run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("\n") + kSquare +
                            " YAPPLBL.DAT not found\n\nRun-Time Error 1: Invalid function number.\n"
                            "vorlane: reading the label file: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (" +
                            dir_.Path("bbs/c/FBB/SYSTEM/YAPPLBL.DAT") + "): No such file or directory\n");
}

TEST_F(SampleInCron, AListOnADriveNotMappedSaysSo) {
  dir_.WriteFile("bbs/c/FBB/VORLANE.CFG", "Q:\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nY\r\n");
  const BinaryResult result = Run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(
      result.err.ends_with("\nRun-Time Error 1: Invalid function number.\nvorlane: creating the file list: "
                           "Q:\\ALLFILES.TXT (not on a mapped drive): no such drive (no VORLANE_DRIVE_Q or "
                           "--drive Q=FOLDER)\n"))
      << result.err;
}

// Every directory of the list, in its order, and every file line of it.
TEST_F(SampleInCron, VerboseNamesEveryDirectoryAndFile) {
  const BinaryResult result = Run({"--verbose"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> directories;
  size_t files = 0;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("listing ")) {
      directories.push_back(line.substr(8));
    } else {
      EXPECT_TRUE(std::regex_match(line, std::regex("  [A-Z0-9_~]+(\\.[A-Z0-9_~]+)?: (labelled|described|described, "
                                                    "new label)")))
          << line;
      ++files;
    }
  }
  const std::vector<std::string> expected = {
      "C:\\YAPP",           "C:\\YAPP\\GAMES", "C:\\YAPP\\HAM", "C:\\YAPP\\HAM\\DOS", "C:\\YAPP\\HAM\\DOS\\TOOLS",
      "C:\\YAPP\\PICTURES", "C:\\YAPP\\UTIL",  "D:\\PUB",       "D:\\PUB\\DOCS",      "D:\\PUB\\SOFT"};
  EXPECT_EQ(directories, expected);
  const std::string list = dir_.ReadFile("bbs/c/YAPP/ALLFILES.TXT");
  EXPECT_NE(list.find("Files      : " + std::to_string(files) + "\r\n"), std::string::npos) << files << " files";
  EXPECT_NE(result.out.find("\n  HELLO.BAS: labelled\n"), std::string::npos);
  EXPECT_NE(result.out.find("\n  ADVENT.ZIP: described, new label\n"), std::string::npos);
}

// Three runs, the second failing: three lines, each with the figures of its
// run, the failed one's with why it failed, as its "vorlane:" line says.
TEST_F(SampleInCron, TheRunLogHasALineForEachRun) {
  ASSERT_EQ(Run().exit_code, 0);
  std::filesystem::rename(dir_.Path("bbs/c/FBB/INIT.SRV"), dir_.Path("INIT.SRV"));
  const BinaryResult failed = Run({"DEBUG"});
  ASSERT_EQ(failed.exit_code, 1);
  const size_t said = failed.err.rfind("vorlane: ");
  ASSERT_NE(said, std::string::npos) << failed.err;
  const std::string why = failed.err.substr(said + 9, failed.err.size() - said - 10);  // without its line end
  EXPECT_NE(why.find("C:\\FBB\\INIT.SRV"), std::string::npos) << why;
  std::filesystem::rename(dir_.Path("INIT.SRV"), dir_.Path("bbs/c/FBB/INIT.SRV"));
  ASSERT_EQ(Run({"-q"}).exit_code, 0);
  const std::vector<std::string> lines = RunLogLines();
  ASSERT_EQ(lines.size(), 3u) << dir_.ReadFile("logs/VORLANE.RUN");
  const std::regex stamp("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ");
  const std::regex work(" work=\\d+\\.\\d{3}s ");
  const std::string list_size = std::to_string(std::filesystem::file_size(dir_.Path("bbs/c/YAPP/ALLFILES.TXT")));
  // The sample: 14 labels, 5 of them stale or doubled; 25 files get a label
  // of their own; 10 directories, 29 files listed. The next run keeps the 34.
  const std::vector<std::string> figures = {
      "exit=0 labels=14 dropped=5 added=25 dirs=10 files=29 list=",
      "exit=1 labels=0 dropped=0 added=0 dirs=0 files=0 list=0",
      "exit=0 labels=34 dropped=0 added=0 dirs=10 files=29 list=" + list_size,
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::regex_search(lines[i], stamp)) << lines[i];
    EXPECT_TRUE(std::regex_search(lines[i], work)) << lines[i];
    EXPECT_NE(lines[i].find(" " + figures[i]), std::string::npos) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(i == 1 ? " warnings=0 -- failed: " + why : " warnings=0")) << lines[i];
  }
}

// A line that cannot be written whole (here a file-size limit, with
// SIGXFSZ at its default as from a shell) is cut off again: the log keeps
// its whole lines, the warning gives the host's reason, and the next run's
// line starts on a line of its own.
TEST_F(SampleInCron, TheRunLogIsWholeLinesUnderAFileSizeLimit) {
  ASSERT_EQ(Run().exit_code, 0);
  // Lines enough that the next one crosses the limit, far above every other
  // file the run writes.
  std::string log = dir_.ReadFile("logs/VORLANE.RUN");
  while (log.size() < 30000) log += log.substr(0, log.find('\n') + 1);
  dir_.WriteFile("logs/VORLANE.RUN", log);
  const BinaryResult limited = Run({}, log.size() + 40);
  EXPECT_EQ(limited.exit_code, 0) << limited.err;
  EXPECT_EQ(limited.signal, 0) << "SIGXFSZ is ignored";
  EXPECT_NE(limited.err.find("vorlane: warning: run log " + dir_.Path("logs") + "/VORLANE.RUN: File too large\n"),
            std::string::npos)
      << limited.err;
  EXPECT_EQ(dir_.ReadFile("logs/VORLANE.RUN"), log) << "the torn line is cut off again";

  ASSERT_EQ(Run().exit_code, 0);
  const std::string after = dir_.ReadFile("logs/VORLANE.RUN");
  ASSERT_TRUE(after.starts_with(log));
  const std::string line = after.substr(log.size());
  EXPECT_TRUE(line.find(" exit=0 ") != std::string::npos && line.find('\n') == line.size() - 1) << line;
}

// A SIGTERM that is there from the program's first instruction on ends the
// run as a break does: exit code 255, nothing written, a run-log line that
// says so.
TEST_F(SampleInCron, ASigtermAtTheFirstInstructionIsABreak) {
  const std::string labels = dir_.ReadFile("bbs/c/FBB/SYSTEM/YAPPLBL.DAT");
  const BinaryResult result = Run({}, 0, SIGTERM);
  EXPECT_EQ(result.signal, 0) << "not the default action";
  EXPECT_EQ(result.exit_code, 255) << result.err;
  EXPECT_EQ(dir_.ReadFile("bbs/c/FBB/SYSTEM/YAPPLBL.DAT"), labels);
  EXPECT_FALSE(dir_.Exists("bbs/c/YAPP/ALLFILES.TXT"));
  const std::vector<std::string> lines = RunLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" exit=255 "), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" -- failed: a break (Ctrl-C or a signal) ended the run")) << lines[0];
}

// A setting the program does not know: a warning naming the line, the run
// goes on, the list exactly as without the line; --quiet keeps it for the
// run log only.
TEST_F(SampleInCron, ASettingNotKnownIsAWarningAndTheRunGoesOn) {
  const std::string config = dir_.ReadFile("bbs/c/FBB/VORLANE.CFG");
  TempDir plain;
  std::filesystem::copy(dir_.Path("bbs"), plain.Path("bbs"), std::filesystem::copy_options::recursive);
  dir_.WriteFile("bbs/c/FBB/VORLANE.CFG", config + "Colours = 16\r\n");
  const BinaryResult warned = Run();
  EXPECT_EQ(warned.exit_code, 0);
  EXPECT_EQ(warned.out, "");
  const std::string line = std::to_string(std::count(config.begin(), config.end(), '\n') + 1);
  const std::string warning = "C:\\FBB\\VORLANE.CFG line " + line + ": unknown setting 'Colours'";
  EXPECT_EQ(warned.err, "vorlane: warning: " + warning + "\n");
  EXPECT_TRUE(RunLogLines().back().ends_with(" warnings=1 -- " + warning)) << RunLogLines().back();
  const BinaryResult quiet = Run({"--quiet"});
  EXPECT_EQ(quiet.err, "");
  EXPECT_TRUE(RunLogLines().back().ends_with(" warnings=1 -- " + warning));
}

}  // namespace
}  // namespace vorlane
