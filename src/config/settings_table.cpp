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
    YesNoSetting(
        "ArchiveText", [](Settings& s) { return &s.ArchiveText; }, "N",
        "Y describes an archive holding FILE_ID.DIZ or DESC.SDI by that text (ZIP, LZH; with MoreArchives "
        "also RAR, 7Z, TAR and compressed TAR)"),
    YesNoSetting(
        "MoreArchives", [](Settings& s) { return &s.MoreArchives; }, "N",
        "Y describes RAR, 7Z, LHA, TAR, TGZ, TBZ, TXZ and TAR.GZ files by their members, as ZIP files are"),
    YesNoSetting(
        "SevenPlus", [](Settings& s) { return &s.SevenPlus; }, "N",
        "Y describes 7plus parts (.P01 to .PFF, .7PL), correction files (.COR) and error reports (.ERR) by "
        "their first line"),
    YesNoSetting(
        "ImproveLabels", [](Settings& s) { return &s.ImproveLabels; }, "N",
        "Y replaces a label this program made and nobody changed by a better description found later"),
};

}  // namespace

std::span<const SettingRow> SettingRows() { return kSettingRows; }

}  // namespace vorlane
