#include "config/setting_text.h"

namespace vorlane {

std::string SettingValueText(const SettingRow& row, const Settings& settings) {
  // The table gives places in a Settings it may change; a copy is looked at.
  Settings copy = settings;
  if (row.yes_no != nullptr) return *row.yes_no(copy) ? "Y" : "N";
  if (row.number != nullptr) return std::to_string(*row.number(copy));
  if (row.dos_path != nullptr) {
    // A path that may be left empty names no file then.
    const std::string& path = *row.dos_path(copy);
    return path.empty() && row.empty_is_none ? "(none)" : path;
  }
  return {};
}

}  // namespace vorlane
