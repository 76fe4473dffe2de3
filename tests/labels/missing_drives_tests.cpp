// The sort's rule for a label whose target is not found: dropped only when
// its YAPP directory is there. Labels of a drive that is not mapped, of a
// YAPP directory that is missing, and labels whose lookup failed with
// anything but "not found" are kept as they are, in their sorted place and
// renumbered, counted under neither Files nor Deleted entries, with one
// warning per YAPP directory on standard error.

#include <gtest/gtest.h>

#include <filesystem>

#include "labels/label_area.h"
#include "labels/missing_drives.h"
#include "platform/dos/dos_faults.h"

namespace vorlane::testing {
namespace {

std::string Paths(const std::string& file) {
  std::string paths;
  for (size_t i = 0; i * kLabelRecordSize < file.size(); ++i) paths += LabelPath(RecordAt(file, i)) + ";";
  return paths;
}

TEST(MissingDrivesTest, LabelsOfYappDirectoriesThatAreNotThereAreKept) {
  LabelArea area;
  // A: on C:\YAPP (there), B: on E: (not mapped), C: on D:\GONE (D: is
  // there, the folder is not).
  area.run.state.YappDrives = "C:\\YAPP\\,E:\\PUB\\,D:\\GONE\\,";
  area.MakeFile("c/YAPP/HERE.TXT");
  area.WriteDat(LabelBytes("C:\\ON_D.TXT", "on D", 1) + LabelBytes("B:\\ON_E.TXT", "on E", 2) +
                LabelBytes("A:\\GONE.TXT", "gone", 3) + LabelBytes("A:\\HERE.TXT", "here", 4) +
                LabelBytes("B:\\SUB\\ON_E2.TXT", "also on E", 5) + LabelBytes("B:\\", "a root", 6));
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(*area.Dat()), "A:\\HERE.TXT;B:\\ON_E.TXT;B:\\SUB\\ON_E2.TXT;C:\\ON_D.TXT;");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(LabelNumber(RecordAt(*area.Dat(), i)), static_cast<int32_t>(i + 1));
  const RunState& state = area.run.state;
  EXPECT_EQ(state.FilesCount, 1);    // HERE.TXT alone
  EXPECT_EQ(state.DeletedCount, 2);  // GONE.TXT, and a root whatever its drive
  EXPECT_EQ(state.DirCount, 0);
  EXPECT_EQ(area.test.test_machine.ErrorOutput(),
            "vorlane: warning: drive E: (VORLANE_DRIVE_E is not set) is not there: its 2 labels are kept\n"
            "vorlane: warning: D:\\GONE\\ (" +
                area.dir.Path("d") + "/GONE) is not there: its label is kept\n");
}

// The rule asked alone, label by label: the YAPP directory is the one the
// caller names, whatever the run's state says.
TEST(MissingDrivesTest, TheRuleForOneLabelOfTheDirectoryItIsGiven) {
  LabelArea area;
  area.run.state.YappDrives = "C:\\YAPP\\,E:\\PUB\\,";
  area.run.state.YappDriveIndex = 2;  // left by another lookup: not asked
  MissingDrives missing(area.run);
  const struct {
    uint8_t index;
    DosError lookup;
    bool kept;
  } cases[] = {
      {1, DosError::FileNotFound, false},  // C:\YAPP\ is there: the target is gone
      {0, DosError::PathNotFound, false},  // 0 takes the first
      {1, DosError::DriveNotReady, true},  // could not be looked at
      {2, DosError::FileNotFound, true},   // E: is not mapped
      {3, DosError::FileNotFound, false},  // no such YAPP directory
      {9, DosError::FileNotFound, false},  // beyond the list
  };
  for (const auto& c : cases) {
    EXPECT_EQ(missing.KeepsLabel(c.index, c.lookup), c.kept) << int(c.index) << " " << ErrorNumber(c.lookup);
  }
}

TEST(MissingDrivesTest, AMappedDriveWhoseFolderIsMissingIsNotThere) {
  LabelArea area;
  std::filesystem::remove_all(area.dir.Path("d"));
  area.WriteDat(LabelBytes("B:\\A.TXT", "", 1) + LabelBytes("B:\\B.TXT", "", 2) + LabelBytes("B:\\C.TXT", "", 3) +
                LabelBytes("B:\\D.TXT", "", 4));
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(area.Dat()->size(), 4 * kLabelRecordSize);
  EXPECT_EQ(area.test.test_machine.ErrorOutput(),
            "vorlane: warning: drive D: (" + area.dir.Path("d") + ") is not there: its 4 labels are kept\n");
}

TEST(MissingDrivesTest, ALabelThatCouldNotBeLookedAtIsKept) {
  LabelArea area;
  area.MakeFile("c/YAPP/A.TXT");
  area.MakeFile("c/YAPP/B.TXT");
  area.WriteDat(LabelBytes("A:\\A.TXT", "", 1) + LabelBytes("A:\\B.TXT", "", 2) + LabelBytes("A:\\GONE1.TXT", "", 3) +
                LabelBytes("A:\\GONE2.TXT", "", 4));
  // The lookups in Path order: A.TXT, B.TXT, GONE1.TXT (then C:\YAPP\ itself), GONE2.TXT.
  area.run.machine.dos().faults().Arm(DosOperation::Attributes, 2, DosError::DriveNotReady);
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(*area.Dat()), "A:\\A.TXT;A:\\B.TXT;");
  EXPECT_EQ(area.run.state.FilesCount, 1);
  EXPECT_EQ(area.run.state.DeletedCount, 2);
  EXPECT_EQ(area.test.test_machine.ErrorOutput(),
            "vorlane: warning: 1 label below C:\\YAPP\\ could not be looked at (error 152): it is kept\n");
}

TEST(MissingDrivesTest, ALabelOfNoYappDirectoryIsDroppedAsBefore) {
  LabelArea area;
  area.run.state.YappDrives = "C:\\YAPP\\,";
  area.MakeFile("c/YAPP/A.TXT");
  // H: is beyond the list: its path is the rest alone, on the current drive.
  area.WriteDat(LabelBytes("A:\\A.TXT", "", 1) + LabelBytes("H:\\NOWHERE.TXT", "", 2) + LabelBytes("A:\\A.TXT", "", 3) +
                LabelBytes("A:\\A.TXT", "", 4));
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(*area.Dat()), "A:\\A.TXT;");
  EXPECT_EQ(area.test.test_machine.ErrorOutput(), "");
}

}  // namespace
}  // namespace vorlane::testing
