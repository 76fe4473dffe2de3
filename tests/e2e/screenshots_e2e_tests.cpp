// VORLANE_SCREENSHOTS on the real binary: a file a stage, whatever the
// folder is like, and never at the cost of the run: the list and the labels
// are the same as without screenshots, and a folder that cannot take them is
// a warning, not a failure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::SamplePlace;

const std::vector<std::string> kStageFiles = {"1-main-screen.png", "2-final-window.png", "3-announcement.png",
                                              "4-credits.png", "5-logo.png"};
const char kList[] = "c/YAPP/ALLFILES.TXT";
const char kLabels[] = "c/FBB/SYSTEM/YAPPLBL.DAT";

std::vector<std::string> PngFilesUnder(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".png") found.push_back(entry.path().filename());
  }
  return found;
}

// What two runs must agree on: the list but for its creation time, the
// labels but for when the new ones were made.
std::string ListWithoutTime(const std::string& list) { return testing::MaskList(list); }
std::string LabelTexts(const std::string& labels) {
  std::string texts;
  for (const auto& label : testing::LabelsOf(labels)) texts += label.path + "=" + label.text + "\n";
  return texts;
}

class ScreenshotsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    place_.FreshCopy();
    const auto plain = place_.Run();
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    plain_list_ = ListWithoutTime(place_.Read(kList).value_or(""));
    plain_labels_ = LabelTexts(place_.Read(kLabels).value_or(""));
    EXPECT_TRUE(PngFilesUnder(place_.dir().path()).empty()) << "none unless asked for";
    place_.FreshCopy();
  }
  // A run with screenshots into `folder` that must end as a run without.
  testing::BinaryResult RunInto(const std::string& folder) {
    auto result = place_.Run("", {{"VORLANE_SCREENSHOTS", folder}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ListWithoutTime(place_.Read(kList).value_or("")), plain_list_);
    EXPECT_EQ(LabelTexts(place_.Read(kLabels).value_or("")), plain_labels_);
    return result;
  }

  SamplePlace place_;
  std::string plain_list_, plain_labels_;
};

TEST_F(ScreenshotsEndToEnd, AMissingFolderIsMadeAndGetsOneFileAStageInOrder) {
  const std::string folder = place_.dir().Path("shots");
  const auto result = RunInto(folder);
  EXPECT_EQ(result.err, "");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, kStageFiles);
}

TEST_F(ScreenshotsEndToEnd, AFolderThatCannotTakeThemIsAWarningAStageAndTheRunGoesOn) {
  const std::string file = place_.dir().WriteFile("a-file", "not a folder");
  const struct {
    const char* what;
    std::string folder;
    const char* error;
  } cases[] = {
      {"a file in the folder's place", file, "Not a directory"},
      {"a folder whose parent is missing", place_.dir().Path("missing/shots"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    place_.FreshCopy();
    const auto result = RunInto(c.folder);
    for (const std::string& stage : kStageFiles) {
      EXPECT_NE(result.err.find("vorlane: screenshot " + c.folder + "/" + stage + " not written: " + c.error),
                std::string::npos)
          << c.what << ": " << result.err;
    }
  }
}

TEST_F(ScreenshotsEndToEnd, ALinkInAScreenshotsPlaceIsNotFollowed) {
  const std::string folder = place_.dir().MakeDir("shots");
  const std::string target = place_.dir().WriteFile("elsewhere.txt", "kept");
  ASSERT_EQ(symlink(target.c_str(), (folder + "/2-final-window.png").c_str()), 0);
  const auto result = RunInto(folder);
  EXPECT_NE(result.err.find("2-final-window.png not written"), std::string::npos) << result.err;
  EXPECT_EQ(place_.dir().ReadFile("elsewhere.txt"), "kept");
  EXPECT_TRUE(fs::is_regular_file(folder + "/1-main-screen.png"));
  EXPECT_TRUE(fs::is_regular_file(folder + "/5-logo.png"));
}

}  // namespace
}  // namespace vorlane
