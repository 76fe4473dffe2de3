// A YAPP drive that is not there at night (a USB disk not mounted): its
// labels are kept, not dropped as stale, and the run says so on standard
// error and in the debug log, once per YAPP directory and run; the list
// shows the drive's block as always, empty, with free space -1. Once the
// drive is back, the next run lists its files with their labels as before.
// A label whose directory is really gone from a drive that is there is
// still dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/installation.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::LabelSpec;
using testing::SamplePlace;

bool Holds(const std::vector<LabelSpec>& labels, const std::string& path, const std::string& text) {
  return std::any_of(labels.begin(), labels.end(),
                     [&](const LabelSpec& label) { return label.path == path && label.text == text; });
}

// The original labels of D: (B:\ in the YAPP form), which must all stay.
std::vector<LabelSpec> LabelsOfD() {
  std::vector<LabelSpec> labels;
  for (const LabelSpec& label : testing::LabelsOf(testing::SampleLabels())) {
    if (label.path.starts_with("B:")) labels.push_back(label);
  }
  return labels;
}

TEST(MissingDriveEndToEnd, TheLabelsOfADriveThatIsNotThereAreKeptAndListedWhenItIsBack) {
  const std::vector<LabelSpec> of_d = LabelsOfD();
  ASSERT_EQ(of_d.size(), 2u);

  // What a run with every drive there lists.
  SamplePlace reference;
  reference.FreshCopy();
  ASSERT_EQ(reference.Run().exit_code, 0);
  const std::string expected_list = testing::MaskList(*reference.Read("c/YAPP/ALLFILES.TXT"));

  enum class Way { Unset, FolderMissing, ItemMissing };
  for (Way way : {Way::Unset, Way::FolderMissing, Way::ItemMissing}) {
    SamplePlace place;
    place.FreshCopy();
    std::vector<std::pair<std::string, std::string>> env;
    std::string warning;
    std::filesystem::path moved;
    switch (way) {
      case Way::Unset:
        env = {{"VORLANE_DRIVE_D", ""}};
        warning = "drive D: (VORLANE_DRIVE_D is not set) is not there: its 2 labels are kept";
        break;
      case Way::FolderMissing:
        env = {{"VORLANE_DRIVE_D", place.Host("usb")}};
        warning = "drive D: (" + place.Host("usb") + ") is not there: its 2 labels are kept";
        break;
      case Way::ItemMissing:
        moved = place.Host("d/PUB.away");
        std::filesystem::rename(place.Host("d/PUB"), moved);
        warning = "D:\\PUB\\ (" + place.Host("d") + "/PUB) is not there: its 2 labels are kept";
        break;
    }
    SCOPED_TRACE(warning);
    for (int night = 1; night <= 2; ++night) {
      const auto result = place.Run("", env);
      EXPECT_EQ(result.exit_code, 0) << result.out;
      EXPECT_EQ(result.err, "vorlane: warning: " + warning + "\n") << "night " << night;
      EXPECT_NE(place.Read("../VORLANE.LOG")->find("\r\n" + warning + "\r\n"), std::string::npos);
      const std::vector<LabelSpec> labels = testing::LabelsOf(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"));
      for (const LabelSpec& label : of_d) EXPECT_TRUE(Holds(labels, label.path, label.text)) << label.path;
      // Gone from a drive that is there: dropped as always.
      EXPECT_FALSE(Holds(labels, "A:\\UTIL\\GONE.ZIP", "A file that is gone"));
      EXPECT_FALSE(Holds(labels, "A:\\OLDSTUFF", "A folder that is gone"));
      // D:'s block stays, empty, with the free space of a drive that is not
      // there (or of the drive, when only the YAPP directory is missing).
      const std::string list = testing::MaskList(*place.Read("c/YAPP/ALLFILES.TXT"));
      EXPECT_NE(list.find("Directory: B:\\ "), std::string::npos);
      EXPECT_NE(list.find(way == Way::ItemMissing ? "  0 Bytes in 0 file(s)!\r\n  DiskFree : <free> bytes\r\n"
                                                  : "  0 Bytes in 0 file(s)!\r\n  DiskFree : -1 bytes\r\n"),
                std::string::npos);
      EXPECT_EQ(list.find("FBB700.DOC"), std::string::npos);
    }
    if (!moved.empty()) std::filesystem::rename(moved, place.Host("d/PUB"));
    const auto back = place.Run();
    EXPECT_EQ(back.exit_code, 0) << back.out;
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(testing::MaskList(*place.Read("c/YAPP/ALLFILES.TXT")), expected_list);
    const std::string list = *place.Read("c/YAPP/ALLFILES.TXT");
    EXPECT_NE(list.find("  FBB700.DOC "), std::string::npos);
    EXPECT_NE(list.find("FBB 7.00 sysop manual"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorlane
