// The backups of the label file, end to end: eight nights, each of which
// finds a file uploaded since the night before (so that every run changes
// YAPPLBL.DAT), leave the label files the last seven runs found, in
// .vorlane/ beside YAPPLBL.DAT, named by the time they were made; a run
// that changes nothing makes none; none is ever listed; and one of them
// copied back over YAPPLBL.DAT is what the next run sorts.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/installation.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::SamplePlace;

std::vector<std::string> Backups(const SamplePlace& place) {
  std::vector<std::string> names;
  const std::string folder = place.Host("c/FBB/SYSTEM/.vorlane");
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LabelBackupsEndToEnd, EightNightsLeaveTheLabelFilesTheLastSevenFound) {
  SamplePlace place;
  place.FreshCopy();
  std::vector<std::string> found;  // YAPPLBL.DAT as each night found it
  for (int night = 1; night <= 8; ++night) {
    place.dir().WriteFile("bbs/c/YAPP/GAMES/NIGHT" + std::to_string(night) + ".TXT", "uploaded");
    found.push_back(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"));
    const auto result = place.Run();
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  }
  const std::vector<std::string> backups = Backups(place);
  ASSERT_EQ(backups.size(), 7u);
  const std::regex rule("YAPPLBL-20[0-9]{6}-[0-9]{6}-[0-9]{2}\\.DAT");
  for (size_t i = 0; i < backups.size(); ++i) {
    EXPECT_TRUE(std::regex_match(backups[i], rule)) << backups[i];
    EXPECT_TRUE(*place.Read("c/FBB/SYSTEM/.vorlane/" + backups[i]) == found[i + 1]) << "night " << i + 2;
  }
  EXPECT_EQ(place.Read("c/YAPP/ALLFILES.TXT")->find("YAPPLBL"), std::string::npos);
  EXPECT_EQ(place.Read("c/YAPP/ALLFILES.TXT")->find(".VORLANE"), std::string::npos);

  // The ninth night sorts the eighth's new label in; the tenth finds the
  // file as the ninth left it and makes no backup.
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::vector<std::string> after_ninth = Backups(place);
  EXPECT_EQ(after_ninth.size(), 7u);
  EXPECT_NE(after_ninth, backups);
  ASSERT_EQ(place.Run().exit_code, 0);
  EXPECT_EQ(Backups(place), after_ninth);

  // Going back a week: the oldest backup copied over the label file.
  std::filesystem::copy_file(place.Host("c/FBB/SYSTEM/.vorlane/" + after_ninth.front()),
                             place.Host("c/FBB/SYSTEM/YAPPLBL.DAT"), std::filesystem::copy_options::overwrite_existing);
  const std::string restored = *place.Read("c/FBB/SYSTEM/YAPPLBL.DAT");
  ASSERT_EQ(place.Run().exit_code, 0);
  EXPECT_TRUE(*place.Read("c/FBB/SYSTEM/YAPPLBL.OLD") == restored);
  // Every label it held (they all name files that are there) is kept.
  std::set<std::pair<std::string, std::string>> kept;
  for (const auto& label : testing::LabelsOf(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"))) {
    kept.emplace(label.path, label.text);
  }
  for (const auto& label : testing::LabelsOf(restored)) EXPECT_TRUE(kept.count({label.path, label.text})) << label.path;
}

}  // namespace
}  // namespace vorlane
