// The table of the settings beyond the four values of VORLANE.CFG: the one
// place that lists them, with the README's and the manual's tables made
// after it. A new setting is a field of Settings and a row here.

#include "config/settings.h"

#include <array>

namespace vorlane {
namespace {

constexpr std::array kSettingRows = {
    YesNoSetting(
        "Syslog", [](Settings& s) { return &s.Syslog; }, "N",
        "Y sends each run's summary line (as in VORLANE.RUN) to the system log too"),
};

}  // namespace

std::span<const SettingRow> SettingRows() { return kSettingRows; }

}  // namespace vorlane
