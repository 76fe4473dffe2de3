// The sysop's report on the sample installation: one message appended to
// FBB's MAIL.IN under its lock, as FBB's import reads it; a held lock and a
// missing setting are warnings that change nothing else.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/run_binary.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::SamplePlace;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The report with its time of day and the list's size (which holds the
// date) masked, so runs on any day compare.
std::string Masked(const std::string& report) {
  std::string out = std::regex_replace(report, std::regex("on \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d"), "on <time>");
  return std::regex_replace(out, std::regex("directories, \\d+ bytes"), "directories, <size> bytes");
}

void AskForTheReport(const SamplePlace& place, const std::string& mail_in = "C:\\FBB\\MAIL.IN") {
  std::ofstream(place.Host("c/FBB/VORLANE.CFG"), std::ios::app | std::ios::binary)
      << "SysopReport = Y\r\n"
      << (mail_in.empty() ? "" : "MailIn = " + mail_in + "\r\n");
}

TEST(SysopReportEndToEnd, TheSampleNightPostsOneMessageAsFbbImportsIt) {
  SamplePlace place;
  place.FreshCopy();
  AskForTheReport(place);
  const auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string report = place.Read("c/FBB/MAIL.IN").value_or("");
  EXPECT_EQ(Masked(report), Fixture("sysop-report.txt"));
  EXPECT_FALSE(place.Read("c/FBB/MAIL.lck").has_value()) << "the lock let go";

  // Read as FBB's import reads it: an S line, a title, the text, /EX; every
  // line plain ASCII of at most 79 characters.
  std::istringstream lines(report);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.ends_with('\r')) << "CR LF, as the DOS FBB's text files";
    if (line.ends_with('\r')) line.pop_back();
    all.push_back(line);
  }
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], "SP PA3SYS");
  EXPECT_LE(all[1].size(), 60u);
  EXPECT_EQ(all.back(), "/EX");
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    EXPECT_LE(all[i].size(), 79u) << all[i];
    EXPECT_NE(all[i], "/EX") << "only the last line ends it";
    for (char c : all[i]) EXPECT_TRUE(c >= ' ' && c <= '~') << all[i];
  }

  // The next night appends its own message behind the one FBB has not read.
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string two = place.Read("c/FBB/MAIL.IN").value_or("");
  EXPECT_TRUE(two.starts_with(report));
  EXPECT_NE(two.find("\nSP PA3SYS\r\n", report.size() - 1), std::string::npos);
}

TEST(SysopReportEndToEnd, TheCheckSaysWhereAReportWouldGo) {
  SamplePlace place;
  place.FreshCopy();
  AskForTheReport(place);
  testing::BinaryRun check;
  check.args = {"--check"};
  check.env = {{"VORLANE_DRIVE_C", place.Host("c")}, {"VORLANE_DRIVE_D", place.Host("d")}, {"FBB", "C:\\FBB"}};
  const auto free = testing::RunVorlaneBinary(check);
  EXPECT_NE(free.out.find("\nSysop's report: posted to " + place.Host("c/FBB/MAIL.IN") + " (its lock is free)\n"),
            std::string::npos)
      << free.out;
  std::ofstream(place.Host("c/FBB/MAIL.lck")) << "";
  const auto held = testing::RunVorlaneBinary(check);
  EXPECT_NE(held.out.find(" (its lock is held now: a run waits 10 s for it)\n"), std::string::npos) << held.out;
}

TEST(SysopReportEndToEnd, WithoutAnImportFileItIsAWarningAndTheRunGoesOn) {
  SamplePlace place;
  place.FreshCopy();
  AskForTheReport(place, "");
  const auto result = place.Run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err,
            "vorlane: warning: SysopReport: no MailIn (FBB's MAIL.IN, such as C:\\FBB\\MAIL.IN) is set, or it is on no "
            "drive: no report posted\n");
  EXPECT_TRUE(place.Read("c/YAPP/ALLFILES.TXT").has_value());
}

}  // namespace
}  // namespace vorlane
