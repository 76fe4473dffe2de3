// The program's hidden place in a folder (".vorlane"): copies kept there are
// whole, no DOS path reaches them, no search lists them, and a link or a
// file in the place's name is not written through.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dos_test_drive.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::SearchNames;

using HiddenPlaceTest = DosOnTempDrive;

TEST_F(HiddenPlaceTest, CopiesAreKeptWholeAndOutOfSight) {
  Write("FBB/YAPPLBL.DAT", std::string(1600, 'L'));
  ASSERT_EQ(dos_->SaveHiddenCopy("C:\\FBB\\YAPPLBL.DAT", "YAPPLBL-20260301-033000-01.DAT"), DosError::None);
  ASSERT_EQ(dos_->SaveHiddenCopy("C:\\FBB\\YAPPLBL.DAT", "YAPPLBL-20260302-033000-01.DAT"), DosError::None);
  EXPECT_EQ(Read("FBB/.vorlane/YAPPLBL-20260301-033000-01.DAT"), std::string(1600, 'L'));
  // Never replaced.
  EXPECT_EQ(dos_->SaveHiddenCopy("C:\\FBB\\YAPPLBL.DAT", "YAPPLBL-20260301-033000-01.DAT"), DosError::AccessDenied);

  std::vector<std::string> names;
  ASSERT_EQ(dos_->HiddenNames("C:\\FBB\\", names), DosError::None);
  EXPECT_EQ(names, (std::vector<std::string>{"YAPPLBL-20260301-033000-01.DAT", "YAPPLBL-20260302-033000-01.DAT"}));
  EXPECT_EQ(SearchNames(*dos_, "C:\\FBB\\*.*", kAttrArchive | kAttrDirectory),
            (std::vector<std::string>{".", "..", "YAPPLBL.DAT"}));
  uint8_t attributes = 0;
  EXPECT_NE(dos_->GetAttributes("C:\\FBB\\.vorlane\\YAPPLBL-20260301-033000-01.DAT", attributes), DosError::None);

  ASSERT_EQ(dos_->DeleteHidden("C:\\FBB\\", "YAPPLBL-20260301-033000-01.DAT"), DosError::None);
  ASSERT_EQ(dos_->HiddenNames("C:\\FBB", names), DosError::None);
  EXPECT_EQ(names, std::vector<std::string>{"YAPPLBL-20260302-033000-01.DAT"});
}

TEST_F(HiddenPlaceTest, AFolderWithNoPlaceYetHasNoNamesAndHalfMadeCopiesAreRemoved) {
  Write("FBB/YAPPLBL.DAT", "labels");
  std::vector<std::string> names = {"stale"};
  ASSERT_EQ(dos_->HiddenNames("C:\\FBB\\", names), DosError::None);
  EXPECT_TRUE(names.empty());
  Write("FBB/.vorlane/.YAPPLBL-20260301-033000-01.DAT.vorlane-copy", "half");
  ASSERT_EQ(dos_->SaveHiddenCopy("C:\\FBB\\YAPPLBL.DAT", "YAPPLBL-20260303-033000-01.DAT"), DosError::None);
  EXPECT_FALSE(temp_.Exists("c/FBB/.vorlane/.YAPPLBL-20260301-033000-01.DAT.vorlane-copy"));
  ASSERT_EQ(dos_->HiddenNames("C:\\FBB\\", names), DosError::None);
  EXPECT_EQ(names, std::vector<std::string>{"YAPPLBL-20260303-033000-01.DAT"});
}

TEST_F(HiddenPlaceTest, WhatAKilledRunLeftHalfMadeIsRemovedAndNothingElse) {
  Write("FBB/YAPPLBL.DAT", "labels");
  Write("FBB/.YAPPLBL.OLD.vorlane-copy", "half a copy");
  Write("FBB/.ALLFILES.TXT.vorlane-new", "half a list");
  Write("FBB/.profile", "the sysop's");
  Write("FBB/.vorlane/.YAPPLBL-20260301-033000-01.DAT.vorlane-copy", "half a backup");
  Write("FBB/.vorlane/YAPPLBL-20260228-033000-01.DAT", "a backup");
  dos_->RemoveLeftovers("C:\\FBB\\");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Host("FBB"))) {
    if (entry.is_regular_file()) left.push_back(std::filesystem::relative(entry.path(), Host("FBB")).string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".profile", ".vorlane/YAPPLBL-20260228-033000-01.DAT", "YAPPLBL.DAT"}));
}

TEST_F(HiddenPlaceTest, NoNameClimbsOutAndNoLinkIsWrittenThrough) {
  Write("FBB/YAPPLBL.DAT", "labels");
  for (const char* name : {"../YAPPLBL.DAT", ".hidden", "", "a/b", "with blank"}) {
    EXPECT_NE(dos_->SaveHiddenCopy("C:\\FBB\\YAPPLBL.DAT", name), DosError::None) << name;
  }
  temp_.MakeDir("elsewhere");
  temp_.WriteFile("c/LINKED/YAPPLBL.DAT", "labels");
  ASSERT_EQ(symlink(temp_.Path("elsewhere").c_str(), Host("LINKED/.vorlane").c_str()), 0);
  EXPECT_EQ(dos_->SaveHiddenCopy("C:\\LINKED\\YAPPLBL.DAT", "COPY.DAT"), DosError::AccessDenied);
  EXPECT_FALSE(temp_.Exists("elsewhere/COPY.DAT"));
}

}  // namespace
}  // namespace vorlane
