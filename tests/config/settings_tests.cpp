#include "config/settings.h"

#include <gtest/gtest.h>

#include <array>

#include "config/own_config.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

const std::string kFourValues = "# Vorlane\r\nC:\\YAPP\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nY\r\n";

// Every row of the table: a known kind, its field of that kind, a default
// that is a value of it, a meaning, and a name no other row has in any case.
TEST(SettingsTableTest, EveryRowIsWhole) {
  const auto rows = SettingRows();
  ASSERT_FALSE(rows.empty());
  for (size_t i = 0; i < rows.size(); ++i) {
    const SettingRow& row = rows[i];
    EXPECT_FALSE(row.meaning.empty()) << row.name;
    EXPECT_TRUE(ParseSettingValue(row, row.default_value).has_value()) << row.name << ": its default";
    const int fields = (row.yes_no != nullptr) + (row.number != nullptr) + (row.dos_path != nullptr);
    EXPECT_EQ(fields, 1) << row.name;
    EXPECT_EQ(row.yes_no != nullptr, row.kind == SettingKind::YesNo) << row.name;
    EXPECT_EQ(row.number != nullptr, row.kind == SettingKind::Number) << row.name;
    EXPECT_EQ(row.dos_path != nullptr, row.kind == SettingKind::DosPath || row.kind == SettingKind::Address)
        << row.name;
    for (size_t j = i + 1; j < rows.size(); ++j) {
      std::string a(row.name), b(rows[j].name);
      for (char& c : a) c = static_cast<char>(std::toupper(c));
      for (char& c : b) c = static_cast<char>(std::toupper(c));
      EXPECT_NE(a, b);
    }
  }
  EXPECT_FALSE(DefaultSettings().Syslog) << "the classic run sends nothing to the system log";
  // A run's state starts with the values as they stand (run/setting_values.h):
  // the table's defaults, and nothing beyond them.
  EXPECT_TRUE(DefaultSettings() == Settings{}) << "the table's defaults and the values' own differ";
}

// A list's setting is named by its row, found by the place of its value.
TEST(SettingsTest, ADosPathSettingIsNamedByItsRow) {
  const Settings settings = DefaultSettings();
  EXPECT_EQ(DosPathSettingName(settings, settings.NewFilesList), "NewFilesList");
  EXPECT_EQ(DosPathSettingName(settings, settings.Utf8List), "Utf8List");
  EXPECT_EQ(DosPathSettingName(settings, settings.HtmlList), "HtmlList");
  EXPECT_EQ(DosPathSettingName(settings, settings.JsonList), "JsonList");
  const std::string other = settings.HtmlList;
  EXPECT_EQ(DosPathSettingName(settings, other), "") << "the same text elsewhere is no setting";
}

// The three kinds, on rows of their own.
TEST(SettingsTest, ValuesOfEachKind) {
  const SettingRow yes_no = YesNoSetting(
      "Flag", [](Settings& s) { return &s.Syslog; }, "N", "a flag");
  const SettingRow number = NumberSetting("Days", nullptr, "7", 1, 365, "a number");
  const SettingRow path = DosPathSetting("List", nullptr, "C:\\LIST.TXT", "a path");
  struct Case {
    const SettingRow& row;
    std::string text;
    std::optional<SettingValue> value;
  };
  const Case cases[] = {
      {yes_no, "Y", true},
      {yes_no, "y", true},
      {yes_no, "Yes", true},
      {yes_no, "YES", true},
      {yes_no, "N", false},
      {yes_no, "no", false},
      {yes_no, "", std::nullopt},
      {yes_no, "Yak", std::nullopt},
      {yes_no, "1", std::nullopt},
      {yes_no, "Y N", std::nullopt},
      {number, "7", int32_t{7}},
      {number, "1", int32_t{1}},
      {number, "365", int32_t{365}},
      {number, "0365", int32_t{365}},
      {number, "0", std::nullopt},
      {number, "366", std::nullopt},
      {number, "-3", std::nullopt},
      {number, "+3", std::nullopt},
      {number, "3 days", std::nullopt},
      {number, "99999999999999999999", std::nullopt},
      {number, "", std::nullopt},
      {path, "C:\\YAPP\\NEW.TXT", std::string("C:\\YAPP\\NEW.TXT")},
      {path, "NEW.TXT", std::string("NEW.TXT")},
      {path, "C:/YAPP/NEW.TXT", std::string("C:/YAPP/NEW.TXT")},
      {path, "C:\\\x84NDERN.TXT", std::string("C:\\\x84NDERN.TXT")},  // CP437 letters are DOS's
      {path, "", std::nullopt},
      {path, "C:\\*.TXT", std::nullopt},
      {path, "C:\\A|B", std::nullopt},
      {path, std::string("C:\\A\x1b[2J"), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSettingValue(c.row, c.text), c.value) << c.row.name << " '" << c.text << "'";
  }
  EXPECT_EQ(SettingKindName(SettingKind::YesNo), "Y/N");
  EXPECT_EQ(SettingKindName(SettingKind::Number), "number");
  EXPECT_EQ(SettingKindName(SettingKind::DosPath), "DOS path");
}

TEST(SettingsTest, WhatALineDoes) {
  const std::array rows = {YesNoSetting(
      "Syslog", [](Settings& s) { return &s.Syslog; }, "N", "to the system log")};
  struct Case {
    std::string line;
    bool set;             // the line set the setting
    bool syslog;          // its value afterwards
    std::string warning;  // "" none
  };
  const Case cases[] = {
      {"Syslog = Y", true, true, ""},
      {"syslog=yes", true, true, ""},
      {"   SYSLOG   =   N   ", true, false, ""},
      {"# Syslog = Y", false, false, ""},
      {"   # a comment", false, false, ""},
      {"", false, false, ""},
      {"      ", false, false, ""},
      {"Syslog = maybe", false, false, "bad value 'maybe' for Syslog (Y or N)"},
      {"Syslog =", false, false, "bad value '' for Syslog (Y or N)"},
      {"Syslg = Y", false, false, "unknown setting 'Syslg'"},
      {"Syslog Y", false, false, "not a setting (Name = value): 'Syslog Y'"},
      {"= Y", false, false, "not a setting (Name = value): '= Y'"},
      {"Sys log = Y", false, false, "not a setting (Name = value): 'Sys log = Y'"},
      {"C:\\MORE.TXT", false, false, "not a setting (Name = value): 'C:\\MORE.TXT'"},
  };
  for (const Case& c : cases) {
    Settings settings = DefaultSettings();
    const SettingLineOutcome outcome = ApplySettingLine(c.line, rows, settings);
    EXPECT_EQ(outcome.row.has_value(), c.set) << c.line;
    EXPECT_EQ(settings.Syslog, c.syslog) << c.line;
    EXPECT_EQ(outcome.warning.value_or(""), c.warning) << c.line;
  }
}

// The lists' settings: a path that may be left empty (then it names no
// file), a number of days in its range; all off by default.
TEST(SettingsTest, TheListsSettings) {
  const Settings defaults = DefaultSettings();
  EXPECT_EQ(defaults.NewFilesList, "");
  EXPECT_EQ(defaults.NewFilesDays, 7);
  EXPECT_EQ(defaults.Utf8List, "");
  EXPECT_EQ(defaults.HtmlList, "");
  EXPECT_EQ(defaults.JsonList, "");
  EXPECT_FALSE(defaults.AsciiFrames);
  struct Case {
    std::string line;
    std::string warning;  // "" none
  };
  const Case cases[] = {
      {"HtmlList = C:\\YAPP\\ALLFILES.HTM", ""},
      {"htmllist =", ""},
      {"HtmlList = C:\\*.HTM", "bad value 'C:\\*.HTM' for HtmlList (a DOS path or nothing)"},
      {"NewFilesDays = 1", ""},
      {"NewFilesDays = 3650", ""},
      {"NewFilesDays = 0", "bad value '0' for NewFilesDays (a number from 1 to 3650)"},
      {"NewFilesDays = 3651", "bad value '3651' for NewFilesDays (a number from 1 to 3650)"},
      {"NewFilesDays =", "bad value '' for NewFilesDays (a number from 1 to 3650)"},
      {"AsciiFrames = yes", ""},
  };
  for (const Case& c : cases) {
    Settings settings = DefaultSettings();
    const SettingLineOutcome outcome = ApplySettingLine(c.line, SettingRows(), settings);
    EXPECT_EQ(outcome.warning.value_or(""), c.warning) << c.line;
  }
  Settings settings = DefaultSettings();
  ApplySettingLine("HtmlList = C:\\LIST.HTM", SettingRows(), settings);
  EXPECT_EQ(settings.HtmlList, "C:\\LIST.HTM");
  ApplySettingLine("HtmlList =", SettingRows(), settings);
  EXPECT_EQ(settings.HtmlList, "") << "an empty path turns the list off again";
}

struct Read {
  int exit_code = 0;
  RunState state;
  std::string err;
};

Read ReadConfigFile(const std::string& content, bool quiet = false, size_t failing_read = 0) {
  TempDir dir;
  dir.WriteFile("FBB/VORLANE.CFG", content);
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.FbbDir = "C:\\FBB\\";
  t.run.state.Quiet = quiet;
  if (failing_read != 0) t.run.machine.dos().faults().Arm(DosOperation::Read, failing_read, DosError::DeviceReadFault);
  Read read;
  try {
    ReadOwnConfig(t.run);
  } catch (const RunExit& exit) {
    read.exit_code = exit.code;
  }
  read.state = t.run.state;
  read.err = t.test_machine.ErrorOutput();
  return read;
}

// A four-line file reads as it always did: nothing after its fourth value,
// the settings at their defaults, not a word said.
TEST(SettingsTest, AFourLineFileKeepsEveryDefault) {
  const Read read = ReadConfigFile(kFourValues);
  EXPECT_EQ(read.exit_code, 0);
  EXPECT_EQ(read.state.ListPath, "C:\\YAPP\\ALLFILES.TXT");
  EXPECT_EQ(read.state.NewLabelsFlag, "Y");
  EXPECT_FALSE(read.state.Setting.Syslog);
  EXPECT_EQ(read.state.SettingLines, std::vector<int>(SettingRows().size(), 0));
  EXPECT_TRUE(read.state.Warnings.empty());
  EXPECT_EQ(read.err, "");
}

// After the four values: settings, comments, blank lines, and lines that are
// warned about by their number in the file; the run goes on.
TEST(SettingsTest, LinesAfterTheFourValuesAreSettingsAndEachFaultIsAWarningNamingItsLine) {
  const Read read = ReadConfigFile(kFourValues +
                                   "\r\n"                // line 6
                                   "# Settings\r\n"      // 7
                                   "Syslog = maybe\r\n"  // 8
                                   "syslog = y\r\n"      // 9
                                   "Colours = 16\r\n"    // 10
                                   "C:\\SECOND.TXT\r\n"  // 11: a fifth value line of old
                                   "SYSLOG = Yes\r\n");  // 12
  EXPECT_EQ(read.exit_code, 0);
  EXPECT_TRUE(read.state.Setting.Syslog);
  // Syslog's row from line 12; every other row at its default.
  std::vector<int> lines(SettingRows().size(), 0);
  lines[0] = 12;
  EXPECT_EQ(read.state.SettingLines, lines);
  const std::vector<std::string> warnings = {
      "C:\\FBB\\VORLANE.CFG line 8: bad value 'maybe' for Syslog (Y or N)",
      "C:\\FBB\\VORLANE.CFG line 10: unknown setting 'Colours'",
      "C:\\FBB\\VORLANE.CFG line 11: not a setting (Name = value): 'C:\\SECOND.TXT'",
      "C:\\FBB\\VORLANE.CFG line 12: Syslog was set on line 9 already: this line counts",
  };
  EXPECT_EQ(read.state.Warnings, warnings);
  std::string err;
  for (const std::string& warning : warnings) err += "vorlane: warning: " + warning + "\n";
  EXPECT_EQ(read.err, err);
  // --quiet keeps them for the run log only.
  const Read quiet = ReadConfigFile(kFourValues + "Colours = 16\r\n", true);
  EXPECT_EQ(quiet.state.Warnings.size(), 1u);
  EXPECT_EQ(quiet.err, "");
}

// The lines after the four values were never needed before: a file that
// cannot be read past them loses its settings with a warning, not the run.
TEST(SettingsTest, ASettingsPartThatCannotBeReadIsAWarning) {
  // The first read takes the whole small file; the second looks past it.
  const Read read = ReadConfigFile(kFourValues + "Syslog = Y\r\n", false, 2);
  EXPECT_EQ(read.exit_code, 0);
  EXPECT_TRUE(read.state.Setting.Syslog) << "what was read counts";
  EXPECT_EQ(read.state.Warnings, std::vector<std::string>{"C:\\FBB\\VORLANE.CFG line 7: cannot be read (DOS error "
                                                          "161): the settings from here on keep their defaults"});
  const Read four = ReadConfigFile(kFourValues, false, 2);
  EXPECT_EQ(four.exit_code, 0) << "a four-line file ends as it always did";
  EXPECT_EQ(four.state.ListPath, "C:\\YAPP\\ALLFILES.TXT");
}

// Only a complete file has settings: with a value missing, the file is
// invalid as before and nothing after it is looked at.
TEST(SettingsTest, AnIncompleteFileHasNoSettings) {
  const Read read = ReadConfigFile("C:\\A.TXT\r\nC:\\B.TXT\r\nNo description\r\n");
  EXPECT_EQ(read.exit_code, 1);
  EXPECT_TRUE(read.state.Warnings.empty());
  EXPECT_EQ(read.err, "There seems to be an error in VORLANE.CFG!\n");
}

// A line that a setting's hostile value would make long or strange is cut
// and shown as text; the run goes on.
TEST(SettingsTest, HostileLinesAreWarningsOnly) {
  const Read read = ReadConfigFile(kFourValues + std::string(400, 'A') + "\r\n" + "\x1b[2J = Y\r\n" +
                                   "Syslog = \x1b[31mY\r\n" + std::string("\x00\x01 = N\r\n", 8) + "\x1a");
  EXPECT_EQ(read.exit_code, 0);
  ASSERT_EQ(read.state.Warnings.size(), 4u);
  EXPECT_EQ(read.state.Warnings[0],
            "C:\\FBB\\VORLANE.CFG line 6: not a setting (Name = value): '" + std::string(255, 'A') + "'");
  EXPECT_EQ(read.err.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
  EXPECT_FALSE(read.state.Setting.Syslog);
}

}  // namespace
}  // namespace vorlane
