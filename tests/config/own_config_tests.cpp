#include "config/own_config.h"

#include <gtest/gtest.h>

#include "config/trim.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

TEST(TrimTest, BlanksOnlyTabsStay) {
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(TrimLeft("\t a"), "\t a");
  EXPECT_EQ(TrimRight("a \t"), "a \t");
}

struct ConfigOutcome {
  int exit_code = 0;  // 0: read without ending the run
  RunState state;
  std::string output;
};

ConfigOutcome ReadConfig(const TempDir& dir, std::optional<std::string> content, std::string fbb_dir) {
  if (content) dir.WriteFile("FBB/VORLANE.CFG", *content);
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.FbbDir = std::move(fbb_dir);
  ConfigOutcome outcome;
  try {
    ReadOwnConfig(t.run);
  } catch (const RunExit& exit) {
    outcome.exit_code = exit.code;
  }
  outcome.state = t.run.state;
  outcome.output = t.test_machine.ErrorOutput();
  return outcome;
}

TEST(OwnConfigTest, ValueLines) {
  const std::string forty = "0123456789012345678901234567890123456789";
  struct Case {
    const char* name;
    std::string content;
    bool valid;
    std::string list, footer, description, flag;
  };
  const Case cases[] = {
      {"plain CR LF", "C:\\ALL.TXT\r\nC:\\FOOT.TXT\r\nNo description\r\nY\r\n", true, "C:\\ALL.TXT", "C:\\FOOT.TXT",
       "No description", "Y"},
      {"LF only, no final line end", "a\nb\nc\nn", true, "a", "b", "c", "N"},
      {"comments before, between, after", "# list\n  # indented comment\na\n#\nb\n# three\nc\nyes\n# after\n", true,
       "a", "b", "c", "Y"},
      {"blanks around values", "   a  \n b b \n  c c c   \n   y  \n", true, "a", "b b", "c c c", "Y"},
      {"blank lines are skipped", "\n   \na\n\nb\n \nc\n\nY\n", true, "a", "b", "c", "Y"},
      {"tabs stay", "\ta\t\nb\nc\nY\n", true, "\ta\t", "b", "c", "Y"},
      {"hash inside a value", "a#1\nb\nc # no comment\nY\n", true, "a#1", "b", "c # no comment", "Y"},
      {"Yes", "a\nb\nc\nYes\n", true, "a", "b", "c", "Y"},
      {"no", "a\nb\nc\nno\n", true, "a", "b", "c", "N"},
      {"other flag", "a\nb\nc\nsure\n", true, "a", "b", "c", "S"},
      {"50-character description", "a\nb\n" + forty + "ABCDEFGHIJ\nY\n", true, "a", "b", forty, "Y"},
      {"fifth and later lines ignored", "a\nb\nc\nY\nfifth\nsixth\n", true, "a", "b", "c", "Y"},
      {"Ctrl-Z ends the file",
       "a\nb\nc\nY\x1A"
       "garbage\n",
       true, "a", "b", "c", "Y"},
      {"Ctrl-Z before the fourth value", "a\nb\nc\x1AY\n", false, "a", "b", "c", ""},
      {"three value lines", "a\nb\nc\n", false, "a", "b", "c", ""},
      {"empty file", "", false, "", "", "", ""},
      {"comments only", "# a\n# b\n", false, "", "", "", ""},
      {"one line of 100 KB", std::string(100 * 1024, 'x'), false, std::string(255, 'x'), "", "", ""},
      {"binary junk", std::string("\x01\xFF\x00\x7F\xE1\x80", 6), false, std::string("\x01\xFF\x00\x7F\xE1\x80", 6), "",
       "", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const ConfigOutcome outcome = ReadConfig(dir, c.content, "C:\\FBB\\");
    EXPECT_EQ(outcome.exit_code, c.valid ? 0 : 1) << c.name;
    EXPECT_EQ(outcome.state.ListPath, c.list) << c.name;
    EXPECT_EQ(outcome.state.FooterPath, c.footer) << c.name;
    EXPECT_EQ(outcome.state.DefaultDescription, c.description) << c.name;
    EXPECT_EQ(outcome.state.NewLabelsFlag, c.flag) << c.name;
    if (!c.valid) {
      EXPECT_EQ(outcome.output, "There seems to be an error in VORLANE.CFG!\n") << c.name;
    }
  }
}

// A UTF-8 byte-order mark, as an editor on Windows writes it, is no part of
// the first line: a first comment stays a comment, a first value keeps its
// bytes, and the run is told.
TEST(OwnConfigTest, AByteOrderMarkIsSkippedWithAWarning) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string content;
    std::string list;
    bool warned;
  };
  const Case cases[] = {
      {"before a comment, CR LF", bom + "# the list\r\nC:\\ALL.TXT\r\nF\r\nD\r\nY\r\n", "C:\\ALL.TXT", true},
      {"before the first value, LF", bom + "C:\\ALL.TXT\nF\nD\nY\n", "C:\\ALL.TXT", true},
      {"no line end after the last", bom + "A\nF\nD\nY", "A", true},
      {"none", "A\nF\nD\nY\n", "A", false},
      {"only on the first line", "A\n" + bom + "F\nD\nY\n", "A", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const ConfigOutcome outcome = ReadConfig(dir, c.content, "C:\\FBB\\");
    EXPECT_EQ(outcome.exit_code, 0) << c.name;
    EXPECT_EQ(outcome.state.ListPath, c.list) << c.name;
    EXPECT_EQ(outcome.state.NewLabelsFlag, "Y") << c.name;
    const std::vector<std::string> warned = {
        "C:\\FBB\\VORLANE.CFG starts with a UTF-8 byte-order mark (as some editors write one): skipped"};
    EXPECT_EQ(outcome.state.Warnings, c.warned ? warned : std::vector<std::string>{}) << c.name;
  }
}

TEST(OwnConfigTest, MissingFileMessagesWithAndWithoutFbbDir) {
  TempDir dir;
  const ConfigOutcome with_fbb = ReadConfig(dir, std::nullopt, "C:\\FBB\\");
  EXPECT_EQ(with_fbb.exit_code, 1);
  EXPECT_EQ(with_fbb.output, "\n\xE2\x96\xA0 VORLANE.CFG not found!\n\n");

  const ConfigOutcome without = ReadConfig(dir, std::nullopt, "");
  EXPECT_EQ(without.exit_code, 1);
  EXPECT_EQ(without.output, "\n\xE2\x96\xA0 VORLANE.CFG not found!\n  Is your FBB environment set???...\n\n");
}

TEST(OwnConfigTest, DirectoryNamedLikeTheFileIsNotFound) {
  TempDir dir;
  dir.MakeDir("FBB/VORLANE.CFG");
  const ConfigOutcome outcome = ReadConfig(dir, std::nullopt, "C:\\FBB\\");
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.output, "\n\xE2\x96\xA0 VORLANE.CFG not found!\n\n");
}

}  // namespace
}  // namespace vorlane
