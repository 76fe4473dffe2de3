#include "config/setting_text.h"

namespace vorlane {

std::string SettingValueText(const SettingRow& row, const Settings& settings) {
  // The table gives places in a Settings it may change; a copy is looked at.
  Settings copy = settings;
  if (row.yes_no != nullptr) return *row.yes_no(copy) ? "Y" : "N";
  if (row.number != nullptr) return std::to_string(*row.number(copy));
  if (row.dos_path != nullptr) return *row.dos_path(copy);
  return {};
}

}  // namespace vorlane
