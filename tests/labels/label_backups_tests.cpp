// The backups of the label file: the name rule, and the newest seven kept.

#include "labels/label_backups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "labels/label_area.h"
#include "labels/label_file.h"

namespace vorlane::testing {
namespace {

TEST(LabelBackupsTest, NamesSayWhenAndSortInTheOrderTheyWereMade) {
  EXPECT_EQ(LabelBackupName(MakeLocalTime(2026, 3, 1, 3, 30, 7), 1), "YAPPLBL-20260301-033007-01.DAT");
  EXPECT_EQ(LabelBackupName(MakeLocalTime(1999, 12, 31, 23, 59, 59), 12), "YAPPLBL-19991231-235959-12.DAT");
  const auto parts = ParseLabelBackupName("YAPPLBL-20260301-033007-02.DAT");
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->moment, "20260301-033007");
  EXPECT_EQ(parts->sequence, 2);
  for (const char* other : {"YAPPLBL.DAT", "YAPPLBL-20260301-033007.DAT", "YAPPLBL-2026030x-033007-01.DAT",
                            "YAPPLBL-20260301-033007-01.DAT.tmp", "yapplbl-20260301-033007-01.dat", "NOTES.TXT"}) {
    EXPECT_FALSE(ParseLabelBackupName(other).has_value()) << other;
  }
}

TEST(LabelBackupsTest, TheNewestSevenAreKeptAndNothingElseIsTouched) {
  LabelArea area;
  area.run.machine.clock().SetFixedTime(MakeLocalTime(2026, 3, 9, 3, 30, 0));
  for (int day = 1; day <= 8; ++day) {
    area.dir.WriteFile("c/FBB/.vorlane/" + LabelBackupName(MakeLocalTime(2026, 3, day, 3, 30, 0), 1),
                       "day " + std::to_string(day));
  }
  area.dir.WriteFile("c/FBB/.vorlane/README.TXT", "the sysop's own note");
  area.WriteDat("the labels of day 9");
  KeepLabelBackup(area.run, kLabelFileName);
  KeepLabelBackup(area.run, kLabelFileName);  // again within the second: the next number
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(area.dir.Path("c/FBB/.vorlane"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"README.TXT", "YAPPLBL-20260304-033000-01.DAT",
                                             "YAPPLBL-20260305-033000-01.DAT", "YAPPLBL-20260306-033000-01.DAT",
                                             "YAPPLBL-20260307-033000-01.DAT", "YAPPLBL-20260308-033000-01.DAT",
                                             "YAPPLBL-20260309-033000-01.DAT", "YAPPLBL-20260309-033000-02.DAT"}));
  EXPECT_EQ(area.dir.ReadFile("c/FBB/.vorlane/YAPPLBL-20260309-033000-02.DAT"), "the labels of day 9");
  EXPECT_EQ(area.test.test_machine.ErrorOutput(), "");
}

TEST(LabelBackupsTest, ABackupThatCannotBeMadeIsAWarning) {
  LabelArea area;
  area.WriteDat("labels");
  area.run.machine.dos().faults().Arm(DosOperation::Backup, 1, DosError::DiskWrite);
  KeepLabelBackup(area.run, kLabelFileName);
  EXPECT_NE(area.test.test_machine.ErrorOutput().find("could not be made (error 101): the previous labels are in "
                                                      "YAPPLBL.OLD only\n"),
            std::string::npos);
  EXPECT_FALSE(area.dir.Exists("c/FBB/.vorlane"));
}

}  // namespace
}  // namespace vorlane::testing
