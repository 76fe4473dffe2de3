// FBB appends a label to YAPPLBL.DAT when a user uploads a file, whenever
// that happens, and takes no lock of ours. A label appended while the run
// sorts the file is not lost: the run sees that the file changed since it
// read it and sorts it again; one appended between that look and the
// rename (YAPPLBL.OLD is then the old file's second name) is appended to the
// new file; a file that keeps changing is left as it is (exit 75). The
// appends come from the test build, just before a given DOS operation.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/installation.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::LabelSpec;
using testing::SamplePlace;

const char kFlushOfNew[] = "commit C:\\FBB\\SYSTEM\\YAPPLBL.NEW";
const char kRenameOver[] = "rename C:\\FBB\\SYSTEM\\YAPPLBL.NEW -> C:\\FBB\\SYSTEM\\YAPPLBL.DAT";
const LabelSpec kUploaded = {"A:\\GAMES\\CHESS.ZIP", "Chess, uploaded a moment ago", 15};

size_t Count(const std::vector<LabelSpec>& labels, const LabelSpec& wanted) {
  return static_cast<size_t>(std::count_if(labels.begin(), labels.end(), [&](const LabelSpec& label) {
    return label.path == wanted.path && label.text == wanted.text;
  }));
}

// A run on a fresh copy that FBB appends kUploaded to, before the operation.
testing::BinaryResult RunWithUpload(const SamplePlace& place, const char* at, int times = 1) {
  place.FreshCopy();
  place.dir().WriteFile("uploaded.bin", testing::LabelFileBytes({kUploaded}));
  return place.Run("", {{"VORLANE_APPEND_AT", at},
                        {"VORLANE_APPEND_FROM", place.dir().Path("uploaded.bin")},
                        {"VORLANE_APPEND_TO", place.Host("c/FBB/SYSTEM/YAPPLBL.DAT")},
                        {"VORLANE_APPEND_TIMES", std::to_string(times)}});
}

TEST(FbbWritesEndToEnd, ALabelAppendedWhileTheFileIsSortedIsSortedIntoPlace) {
  SamplePlace place;
  const auto result = RunWithUpload(place, kFlushOfNew);
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.err, "");
  const std::vector<LabelSpec> labels = testing::LabelsOf(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"));
  EXPECT_EQ(Count(labels, kUploaded), 1u);
  // Sorted into place: the listing pass found it, and made no label of its own.
  EXPECT_EQ(
      std::count_if(labels.begin(), labels.end(), [](const LabelSpec& label) { return label.path == kUploaded.path; }),
      1);
  EXPECT_NE(place.Read("c/YAPP/ALLFILES.TXT")->find("   CHESS.ZIP "), std::string::npos);
  EXPECT_NE(place.Read("c/YAPP/ALLFILES.TXT")->find(kUploaded.text), std::string::npos);
  EXPECT_NE(place.dir().ReadFile("VORLANE.LOG").find("\r\nYAPPLBL.DAT changed while it was sorted: sorted again\r\n"),
            std::string::npos);
  // The file as it was read the second time is the one kept as a backup
  // and as YAPPLBL.OLD: the original and the upload.
  EXPECT_TRUE(*place.Read("c/FBB/SYSTEM/YAPPLBL.OLD") ==
              testing::SampleLabels() + testing::LabelFileBytes({kUploaded}));
}

TEST(FbbWritesEndToEnd, ALabelAppendedJustBeforeTheRenameIsAddedToTheNewFile) {
  SamplePlace place;
  const auto result = RunWithUpload(place, kRenameOver);
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.err,
            "vorlane: warning: 1 label written to YAPPLBL.DAT while it was replaced: appended to the new "
            "YAPPLBL.DAT\n");
  const std::vector<LabelSpec> labels = testing::LabelsOf(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"));
  EXPECT_EQ(Count(labels, kUploaded), 1u);
  // Numbered as the sort numbers every record, and the new labels of the
  // listing pass after it: each number is its record's place, none twice.
  const auto caught_up =
      std::find_if(labels.begin(), labels.end(), [](const LabelSpec& label) { return label.path == kUploaded.path; });
  ASSERT_NE(caught_up, labels.end());
  EXPECT_NE(caught_up->number, kUploaded.number);
  EXPECT_LT(caught_up + 1, labels.end()) << "the listing pass made new labels after it";
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].number, static_cast<int32_t>(i + 1)) << labels[i].path;
  }
  // The next run sorts it into place; whatever the listing pass did
  // meanwhile, the upload's label is the one kept.
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::vector<LabelSpec> next = testing::LabelsOf(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"));
  EXPECT_EQ(Count(next, kUploaded), 1u);
  EXPECT_NE(place.Read("c/YAPP/ALLFILES.TXT")->find(kUploaded.text), std::string::npos);
}

TEST(FbbWritesEndToEnd, AFileThatKeepsChangingIsLeftAsItIs) {
  SamplePlace place;
  const auto result = RunWithUpload(place, kFlushOfNew, 4);
  EXPECT_EQ(result.exit_code, 75);
  EXPECT_EQ(result.err,
            "\n\xE2\x96\xA0 YAPPLBL.DAT kept changing while it was sorted (FBB writing to it?)\n"
            "\xE2\x96\xA0 VORLANE left it as it is: try again later.\n\nvorlane: sorting the label file: "
            "C:\\FBB\\SYSTEM\\YAPPLBL.DAT (" +
                place.Host("c/FBB/SYSTEM/YAPPLBL.DAT") + "): FBB kept writing it meanwhile\n");
  EXPECT_EQ(result.out, "");
  std::string expected = testing::SampleLabels();
  for (int i = 0; i < 4; ++i) expected += testing::LabelFileBytes({kUploaded});
  EXPECT_TRUE(*place.Read("c/FBB/SYSTEM/YAPPLBL.DAT") == expected) << "the original and FBB's four appends";
  EXPECT_EQ(place.Read("c/FBB/SYSTEM/YAPPLBL.NEW"), std::nullopt);
  EXPECT_EQ(place.Read("c/FBB/SYSTEM/YAPPLBL.OLD"), std::nullopt);
  EXPECT_EQ(place.Read("c/YAPP/ALLFILES.TXT"), std::nullopt);
}

}  // namespace
}  // namespace vorlane
