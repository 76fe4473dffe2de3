// The table of the settings beyond the four values of VORLANE.CFG: the one
// place that lists them, with the README's and the manual's tables made
// after it. A new setting is a field of Settings and a row here.

#include "config/settings.h"

#include <array>
#include <string>

#include "describe/library_archive_kinds.h"

namespace vorlane {
namespace {

// Two meanings name the kinds libarchive reads, as their table has them.
const std::string kArchiveTextMeaning =
    "Y describes an archive holding FILE_ID.DIZ or DESC.SDI by that text (ZIP, LZH; with MoreArchives also " +
    LibraryArchiveFamilies() + ")";
const std::string kMoreArchivesMeaning = "Y describes " + LibraryArchiveFiles() + " by their members, as ZIP files are";

const std::array kSettingRows = {
    YesNoSetting(
        "Syslog", [](Settings& s) { return &s.Syslog; }, "N",
        "Y sends each run's summary line (as in VORLANE.RUN) to the system log too"),
    YesNoSetting(
        "ArchiveText", [](Settings& s) { return &s.ArchiveText; }, "N", kArchiveTextMeaning),
    YesNoSetting(
        "MoreArchives", [](Settings& s) { return &s.MoreArchives; }, "N", kMoreArchivesMeaning),
    YesNoSetting(
        "SevenPlus", [](Settings& s) { return &s.SevenPlus; }, "N",
        "Y describes 7plus parts (.P01 to .PFF, .7PL), correction files (.COR) and error reports (.ERR) by "
        "their first line"),
    YesNoSetting(
        "ImproveLabels", [](Settings& s) { return &s.ImproveLabels; }, "N",
        "Y replaces a label this program made and nobody changed by a better description found later"),
    OptionalDosPathSetting(
        "NewFilesList", [](Settings& s) { return &s.NewFilesList; },
        "a second list, laid out as the main one, of the files whose label is at most NewFilesDays days old"),
    NumberSetting(
        "NewFilesDays", [](Settings& s) { return &s.NewFilesDays; }, "7", 1, 3650,
        "how many days a file counts as new for NewFilesList, from its label's creation"),
    OptionalDosPathSetting(
        "Utf8List", [](Settings& s) { return &s.Utf8List; }, "the main list once more in UTF-8 with LF line ends"),
    OptionalDosPathSetting(
        "HtmlList", [](Settings& s) { return &s.HtmlList; },
        "the list as one self-contained web page (HTML5, inline CSS, no script)"),
    OptionalDosPathSetting(
        "JsonList", [](Settings& s) { return &s.JsonList; },
        "the list as one JSON document (UTF-8) for tools, of the shape its JSON Schema gives"),
    YesNoSetting(
        "AsciiFrames", [](Settings& s) { return &s.AsciiFrames; }, "N",
        "Y draws every list's frames and shades with + - | = # instead of code page 437 box characters"),
    YesNoSetting(
        "SysopReport", [](Settings& s) { return &s.SysopReport; }, "N",
        "Y posts each run's figures, warnings and dropped labels to the sysop as a message through FBB's import "
        "file (MailIn, or import of fbb.conf)"),
    OptionalDosPathSetting(
        "MailIn", [](Settings& s) { return &s.MailIn; },
        "FBB's import file for SysopReport and NewFilesBulletin, such as C:\\FBB\\MAIL.IN (on the Linux FBB: "
        "import of fbb.conf)"),
    AddressSetting(
        "NewFilesBulletin", [](Settings& s) { return &s.NewFilesBulletin; },
        "posts the files new since the last such bulletin (within NewFilesDays) as one bulletin to TO@ROUTE, "
        "such as ALL@WW, through FBB's import file"),
    OptionalDosPathSetting(
        "NewFilesFeed", [](Settings& s) { return &s.NewFilesFeed; },
        "the files whose label is at most NewFilesDays days old as an Atom 1.0 feed"),
};

}  // namespace

std::span<const SettingRow> SettingRows() { return kSettingRows; }

}  // namespace vorlane
