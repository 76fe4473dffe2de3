#pragma once
// A setting's value as it would be written in VORLANE.CFG, for --check.

#include <string>

#include "config/settings.h"

namespace vorlane {

// "Y" or "N", a number in decimal, or the DOS path (CP437).
std::string SettingValueText(const SettingRow& row, const Settings& settings);

}  // namespace vorlane
