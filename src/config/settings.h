#pragma once
// Settings beyond the four values of VORLANE.CFG: after the fourth value line
// (which the four-value reading never went past), lines "Name = value", the
// name in any letter case, with the comments and blank lines of the rest of
// the file. Every setting has a default that keeps the classic behaviour, so
// a four-line file runs exactly as before. An unknown name, a bad value or a
// line of another form is a warning that names the line, and the run goes on
// with the setting as it was (its default unless an earlier line set it).
//
// The settings table (settings_table.cpp) is the one place that lists them:
// a setting is a field of Settings (run/setting_values.h) and a row of the
// table.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/setting_values.h"

namespace vorlane {

class TextFile;

enum class SettingKind {
  YesNo,    // Y, N, Yes or No in any case
  Number,   // a whole number in decimal, within the row's range
  DosPath,  // a DOS path, such as C:\YAPP\NEWFILES.TXT
  Address,  // a bulletin's TO@ROUTE, such as ALL@WW (FBB's fields: 6 and 31 characters)
};

// The kind's name as the README and a warning give it.
std::string_view SettingKindName(SettingKind kind);

struct SettingRow {
  std::string_view name;
  SettingKind kind;
  std::string_view default_value;  // as it would be written in the file
  std::string_view meaning;
  // Where the value lives, of the row's kind (the others are null).
  bool* (*yes_no)(Settings&) = nullptr;
  int32_t* (*number)(Settings&) = nullptr;
  std::string* (*dos_path)(Settings&) = nullptr;
  int32_t minimum = 0, maximum = std::numeric_limits<int32_t>::max();  // a number's range
  bool empty_is_none = false;  // a DOS path that may be left empty: then it names nothing
};

// A row of each kind; field is a function that gives the place of the
// value: [](Settings& s) { return &s.Syslog; }.
constexpr SettingRow YesNoSetting(std::string_view name, bool* (*field)(Settings&), std::string_view default_value,
                                  std::string_view meaning) {
  return {name, SettingKind::YesNo, default_value, meaning, field};
}
constexpr SettingRow NumberSetting(std::string_view name, int32_t* (*field)(Settings&), std::string_view default_value,
                                   int32_t minimum, int32_t maximum, std::string_view meaning) {
  return {name, SettingKind::Number, default_value, meaning, nullptr, field, nullptr, minimum, maximum};
}
constexpr SettingRow DosPathSetting(std::string_view name, std::string* (*field)(Settings&),
                                    std::string_view default_value, std::string_view meaning) {
  return {name, SettingKind::DosPath, default_value, meaning, nullptr, nullptr, field};
}
// A bulletin's address, empty (its default) for none; kept where a DOS
// path is.
constexpr SettingRow AddressSetting(std::string_view name, std::string* (*field)(Settings&), std::string_view meaning) {
  SettingRow row{name, SettingKind::Address, "", meaning, nullptr, nullptr, field};
  row.empty_is_none = true;
  return row;
}
// A DOS path whose empty value (its default) names no file: nothing is written.
constexpr SettingRow OptionalDosPathSetting(std::string_view name, std::string* (*field)(Settings&),
                                            std::string_view meaning) {
  SettingRow row = DosPathSetting(name, field, "", meaning);
  row.empty_is_none = true;
  return row;
}

// The table of every setting (settings_table.cpp).
std::span<const SettingRow> SettingRows();

// The name of the DOS path setting whose value is field, a field of
// settings ("HtmlList" for settings.HtmlList); empty for any other string.
std::string_view DosPathSettingName(const Settings& settings, const std::string& field);

// A value read as its row's kind says, or nullopt when it is not one.
using SettingValue = std::variant<bool, int32_t, std::string>;
std::optional<SettingValue> ParseSettingValue(const SettingRow& row, std::string_view text);
void ApplySettingValue(const SettingRow& row, const SettingValue& value, Settings& settings);

Settings DefaultSettings();

// One line after the four values (as read, untrimmed): what it does to the
// settings. A comment or a blank line does nothing; a setting line sets its
// row's field and gives the row's index; anything else gives the warning's
// text ("unknown setting 'Foo'").
struct SettingLineOutcome {
  std::optional<size_t> row;  // the row the line set
  std::optional<std::string> warning;
};
SettingLineOutcome ApplySettingLine(std::string_view line, std::span<const SettingRow> rows, Settings& settings);

// Reads the rest of the file, from just after the fourth value line (line
// number last_line): each setting into settings and its line into lines
// (per row, 0 for none); each warning as "FILE line N: text" into warnings.
// A file that cannot be read on ends the settings with a warning: the lines
// after the four values were never needed before.
void ReadSettingLines(TextFile& file, int last_line, std::string_view file_name, Settings& settings,
                      std::vector<int>& lines, std::vector<std::string>& warnings);

}  // namespace vorlane
