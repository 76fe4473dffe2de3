// The same run twice in a row, on a copy of the sample installation
// (examples/bbs, mapped as tools/demo.sh maps it), with no display. The first
// run drops the stale labels and appends a label for every file that had
// none; the second finds those labels sorted into place, drops nothing and
// writes no label, and its list is the first's: the descriptions the first
// run made are the labels the second run reads.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/installation.h"
#include "support/list_reader.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::LabelsOf;
using testing::LabelSpec;

std::vector<std::pair<std::string, std::string>> PathsAndTexts(const std::vector<LabelSpec>& labels) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const LabelSpec& label : labels) out.emplace_back(label.path, label.text);
  return out;
}

bool InPathOrder(const std::vector<LabelSpec>& labels) {
  for (size_t i = 1; i < labels.size(); ++i) {
    const std::string& a = labels[i - 1].path;
    const std::string& b = labels[i].path;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
          return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
        })) {
      return false;
    }
  }
  return true;
}

TEST(SecondRunEndToEnd, FindsTheFirstRunsLabelsSortedIntoPlaceAndWritesNone) {
  testing::TempDir dir;
  std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir.path(),
                        std::filesystem::copy_options::recursive);
  testing::BinaryRun run;
  run.env = {{"VORLANE_DRIVE_C", dir.Path("c")}, {"VORLANE_DRIVE_D", dir.Path("d")}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
  const std::string labels_path = "c/FBB/SYSTEM/YAPPLBL.DAT";
  const std::string list_path = "c/YAPP/ALLFILES.TXT";
  const std::string original = dir.ReadFile(labels_path);

  const auto first = testing::RunVorlaneBinary(run);
  ASSERT_EQ(first.exit_code, 0) << first.out;
  const std::string after_first = dir.ReadFile(labels_path);
  const std::string first_list = dir.ReadFile(list_path);
  const std::vector<LabelSpec> first_labels = LabelsOf(after_first);
  // The sorted labels, then the new ones at the end, out of order.
  ASSERT_GT(after_first.size(), original.size());
  EXPECT_FALSE(InPathOrder(first_labels));

  const auto second = testing::RunVorlaneBinary(run);
  ASSERT_EQ(second.exit_code, 0) << second.out;
  const std::string after_second = dir.ReadFile(labels_path);
  const std::vector<LabelSpec> second_labels = LabelsOf(after_second);
  EXPECT_EQ(after_second.size(), after_first.size()) << "nothing dropped, nothing appended";
  EXPECT_TRUE(InPathOrder(second_labels));
  for (size_t i = 0; i < second_labels.size(); ++i) EXPECT_EQ(second_labels[i].number, static_cast<int32_t>(i + 1));
  auto sorted_first = PathsAndTexts(first_labels);
  std::stable_sort(sorted_first.begin(), sorted_first.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(
        a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  EXPECT_EQ(PathsAndTexts(second_labels), sorted_first) << "the first run's labels, sorted into place";
  EXPECT_TRUE(dir.ReadFile("c/FBB/SYSTEM/YAPPLBL.OLD") == after_first);
  EXPECT_FALSE(dir.Exists("c/FBB/SYSTEM/YAPPLBL.NEW"));

  // The same list, apart from the time it was made and the free space.
  const std::string second_list = dir.ReadFile(list_path);
  EXPECT_EQ(testing::MaskList(second_list), testing::MaskList(first_list));
  EXPECT_EQ(second_list.size(), first_list.size());
}

// Folders another program makes, removes and renames between two runs:
// the second run sees each as it now stands, whatever the first looked at.
TEST(SecondRunEndToEnd, FoldersMadeRemovedOrRenamedSinceTheFirstRunAreSeen) {
  testing::Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\,", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "N");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\KEPT", "Kept folder"},
                              {"A:\\KEPT\\K.TXT", "kept file"},
                              {"A:\\GOES", "Folder that goes"},
                              {"A:\\GOES\\G.TXT", "file that goes"},
                              {"A:\\OLDNAME", "Folder renamed"},
                              {"A:\\OLDNAME\\R.TXT", "file renamed with it"},
                              {"A:\\MADE\\M.TXT", "file of a folder made later"}});
  for (const char* file : {"c/YAPP/KEPT/K.TXT", "c/YAPP/GOES/G.TXT", "c/YAPP/OLDNAME/R.TXT"}) bbs.File(file, "x");
  const auto folders_listed = [&bbs] {
    std::vector<std::string> paths;
    const auto list = testing::ReadFileList(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT"));
    EXPECT_TRUE(list.has_value());
    if (list) {
      for (const testing::ListedDirectory& directory : list->directories) {
        paths.push_back(directory.fbb_path + " " + directory.label + " " + std::to_string(directory.files.size()));
      }
    }
    return paths;
  };

  ASSERT_EQ(bbs.Run().exit_code, 0);
  EXPECT_EQ(folders_listed(), (std::vector<std::string>{"A:\\ ROOT 0", "A:\\GOES Folder that goes 1",
                                                        "A:\\KEPT Kept folder 1", "A:\\OLDNAME Folder renamed 1"}));
  EXPECT_EQ(testing::LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT")).size(), 6u) << "M.TXT's label dropped";

  std::filesystem::remove_all(bbs.Host("c/YAPP/GOES"));
  std::filesystem::rename(bbs.Host("c/YAPP/OLDNAME"), bbs.Host("c/YAPP/NEWNAME"));
  bbs.File("c/YAPP/MADE/M.TXT", "x");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\KEPT", "Kept folder"},
                              {"A:\\KEPT\\K.TXT", "kept file"},
                              {"A:\\GOES", "Folder that goes"},
                              {"A:\\GOES\\G.TXT", "file that goes"},
                              {"A:\\OLDNAME", "Folder renamed"},
                              {"A:\\NEWNAME\\R.TXT", "file renamed with it"},
                              {"A:\\MADE\\M.TXT", "file of a folder made later"}});
  ASSERT_EQ(bbs.Run().exit_code, 0);
  EXPECT_EQ(folders_listed(),
            (std::vector<std::string>{"A:\\ ROOT 0", "A:\\KEPT Kept folder 1", "A:\\MADE Unlabeled directory 1",
                                      "A:\\NEWNAME Unlabeled directory 1"}));
  std::vector<std::string> kept;
  for (const LabelSpec& label : testing::LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"))) {
    kept.push_back(label.path);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"A:\\KEPT", "A:\\KEPT\\K.TXT", "A:\\MADE\\M.TXT", "A:\\NEWNAME\\R.TXT"}));
}

}  // namespace
}  // namespace vorlane
