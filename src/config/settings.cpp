#include "config/settings.h"

#include "config/trim.h"
#include "platform/cp437.h"
#include "platform/dos/dos_files.h"

namespace vorlane {
namespace {

bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::optional<int32_t> ParseNumber(std::string_view text, int32_t minimum, int32_t maximum) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > maximum) return std::nullopt;
  }
  if (value < minimum) return std::nullopt;
  return static_cast<int32_t>(value);
}

// A path DOS could take: no control bytes, no wildcards, none of the
// characters DOS forbids in every name.
bool IsDosPath(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || std::string_view("\"<>|*?").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// TO@ROUTE as FBB's S line takes them: a callsign or group of at most six
// letters and digits, "@", a route of at most 31 of them and dots.
bool IsAddress(std::string_view text) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || at > 6 || at + 1 == text.size() || text.size() - at - 1 > 31) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == at) continue;
    if (!IsNameCharacter(static_cast<char>(c)) && !(i > at && (c == '.' || c == '-'))) return false;
  }
  return true;
}

// What a value of the row must be, for a warning.
std::string Expected(const SettingRow& row) {
  switch (row.kind) {
    case SettingKind::YesNo:
      return "Y or N";
    case SettingKind::Number:
      return "a number from " + std::to_string(row.minimum) + " to " + std::to_string(row.maximum);
    case SettingKind::DosPath:
      return row.empty_is_none ? "a DOS path or nothing" : "a DOS path";
    case SettingKind::Address:
      return "TO@ROUTE (such as ALL@WW) or nothing";
  }
  return {};
}

std::string LinePrefix(std::string_view file_name, int line) {
  return std::string(file_name) + " line " + std::to_string(line) + ": ";
}

}  // namespace

std::string_view SettingKindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::YesNo:
      return "Y/N";
    case SettingKind::Number:
      return "number";
    case SettingKind::DosPath:
      return "DOS path";
    case SettingKind::Address:
      return "TO@ROUTE";
  }
  return {};
}

std::optional<SettingValue> ParseSettingValue(const SettingRow& row, std::string_view text) {
  switch (row.kind) {
    case SettingKind::YesNo: {
      const std::string upper = AsciiUpper(text);
      if (upper == "Y" || upper == "YES") return SettingValue(true);
      if (upper == "N" || upper == "NO") return SettingValue(false);
      return std::nullopt;
    }
    case SettingKind::Number:
      if (auto number = ParseNumber(text, row.minimum, row.maximum)) return SettingValue(*number);
      return std::nullopt;
    case SettingKind::DosPath:
      if (IsDosPath(text) || (text.empty() && row.empty_is_none)) return SettingValue(std::string(text));
      return std::nullopt;
    case SettingKind::Address:
      if (text.empty() || IsAddress(text)) return SettingValue(AsciiUpper(text));
      return std::nullopt;
  }
  return std::nullopt;
}

void ApplySettingValue(const SettingRow& row, const SettingValue& value, Settings& settings) {
  if (row.yes_no != nullptr) *row.yes_no(settings) = std::get<bool>(value);
  if (row.number != nullptr) *row.number(settings) = std::get<int32_t>(value);
  if (row.dos_path != nullptr) *row.dos_path(settings) = std::get<std::string>(value);
}

std::string_view DosPathSettingName(const Settings& settings, const std::string& field) {
  // A row gives the place of its value in a Settings it may change; only
  // that place is compared here, nothing is written.
  Settings& places = const_cast<Settings&>(settings);
  for (const SettingRow& row : SettingRows()) {
    if (row.dos_path != nullptr && row.dos_path(places) == &field) return row.name;
  }
  return {};
}

Settings DefaultSettings() {
  Settings settings{};
  for (const SettingRow& row : SettingRows()) {
    // The table's own defaults are values of their kinds (a test holds it to that).
    if (auto value = ParseSettingValue(row, row.default_value)) ApplySettingValue(row, *value, settings);
  }
  return settings;
}

SettingLineOutcome ApplySettingLine(std::string_view line, std::span<const SettingRow> rows, Settings& settings) {
  const std::string trimmed = TrimRight(TrimLeft(line));
  if (trimmed.empty() || trimmed.front() == '#') return {};
  const size_t equals = trimmed.find('=');
  const std::string name = equals == std::string::npos ? std::string() : TrimRight(trimmed.substr(0, equals));
  bool well_formed = !name.empty();
  for (char c : name) well_formed = well_formed && IsNameCharacter(c);
  if (!well_formed) return {std::nullopt, "not a setting (Name = value): '" + trimmed + "'"};

  const std::string upper = AsciiUpper(name);
  for (size_t index = 0; index < rows.size(); ++index) {
    const SettingRow& row = rows[index];
    if (AsciiUpper(row.name) != upper) continue;
    const std::string text = TrimLeft(trimmed.substr(equals + 1));
    const auto value = ParseSettingValue(row, text);
    if (!value)
      return {std::nullopt, "bad value '" + text + "' for " + std::string(row.name) + " (" + Expected(row) + ")"};
    ApplySettingValue(row, *value, settings);
    return {index, std::nullopt};
  }
  return {std::nullopt, "unknown setting '" + name + "'"};
}

void ReadSettingLines(TextFile& file, int last_line, std::string_view file_name, Settings& settings,
                      std::vector<int>& lines, std::vector<std::string>& warnings) {
  const std::span<const SettingRow> rows = SettingRows();
  lines.resize(rows.size(), 0);
  for (int number = last_line + 1;; ++number) {
    bool at_end = true;
    std::string line;
    DosError error = file.AtEnd(at_end);
    if (error == DosError::None && at_end) return;
    if (error == DosError::None) error = file.ReadLine(line);
    if (error != DosError::None) {
      warnings.push_back(LinePrefix(file_name, number) + "cannot be read (DOS error " +
                         std::to_string(ErrorNumber(error)) + "): the settings from here on keep their defaults");
      return;
    }
    const SettingLineOutcome outcome = ApplySettingLine(line, rows, settings);
    if (outcome.warning) warnings.push_back(LinePrefix(file_name, number) + *outcome.warning);
    if (!outcome.row) continue;
    int& set_by = lines[*outcome.row];
    if (set_by != 0) {
      warnings.push_back(LinePrefix(file_name, number) + std::string(rows[*outcome.row].name) + " was set on line " +
                         std::to_string(set_by) + " already: this line counts");
    }
    set_by = number;
  }
}

}  // namespace vorlane
