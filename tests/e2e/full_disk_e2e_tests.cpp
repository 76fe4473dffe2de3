// A device that fills up, end to end: the host's limit on the size of a
// file stands in for it (RLIMIT_FSIZE; the program ignores SIGXFSZ, so a
// write past the limit fails with EFBIG: disk write error 101). Whatever
// fills up first, the previous list stays as it was, byte for byte, and the
// label file ends at a whole record: a new label that could be written only
// in part is cut off again. The same from a shell's `ulimit -f 2`, with
// SIGXFSZ at its default as a shell leaves it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryResult;
using testing::BinaryRun;

constexpr size_t kRecord = 160;
const std::string kReport101 = "\nRun-Time Error 101: Disk write error.\n";
const std::string kYesterday = "yesterday's list: every line of it\r\n";

// A copy of the sample installation with yesterday's list in place.
struct SampleCopy {
  SampleCopy() {
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir.path(),
                          std::filesystem::copy_options::recursive);
    dir.WriteFile("c/YAPP/ALLFILES.TXT", kYesterday);
    run.env = {
        {"VORLANE_DRIVE_C", dir.Path("c")}, {"VORLANE_DRIVE_D", dir.Path("d")}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
    run.cwd = dir.path();
    run.timeout_seconds = 60;
  }
  std::string Labels() const { return dir.ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"); }
  std::string List() const { return dir.ReadFile("c/YAPP/ALLFILES.TXT"); }
  // Nothing of the run's own beside the list or the labels.
  void ExpectNoLeftovers() const {
    for (const char* folder : {"c/YAPP", "c/FBB/SYSTEM", "c/FBB/SYSTEM/.vorlane"}) {
      if (!dir.Exists(folder)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path(folder))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.front() != '.' || name == ".vorlane") << folder << "/" << name;
        EXPECT_NE(name, "YAPPLBL.NEW");
      }
    }
  }
  testing::TempDir dir;
  BinaryRun run;
};

// The sample sorts its 14 labels to 9 (1440 bytes) and then appends a new
// label for each file without one. Room for the sorted file and half a
// record more: the first new label fails halfway, before the list has
// written anything (it writes in blocks of 4096 bytes).
TEST(FullDiskEndToEnd, ANewLabelThatFitsOnlyInPartIsCutOffAndYesterdaysListStays) {
  SampleCopy bbs;
  bbs.run.file_size_limit = 9 * kRecord + kRecord / 2;
  const BinaryResult result = testing::RunVorlaneBinary(bbs.run);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_NE(result.err.find(kReport101), std::string::npos) << result.err;
  EXPECT_EQ(bbs.Labels().size(), 9 * kRecord) << "the sorted labels, and nothing of the new one";
  EXPECT_EQ(bbs.List(), kYesterday);
  bbs.ExpectNoLeftovers();
}

// A second night on a disk with room for the labels but not for the list.
TEST(FullDiskEndToEnd, AListThatDoesNotFitLeavesYesterdaysListByteForByte) {
  SampleCopy bbs;
  ASSERT_EQ(testing::RunVorlaneBinary(bbs.run).exit_code, 0);
  const std::string list = bbs.List();
  const std::string labels = bbs.Labels();
  ASSERT_GT(list.size(), 6000u);
  ASSERT_LT(labels.size(), 6000u);

  bbs.run.file_size_limit = 6000;
  const BinaryResult result = testing::RunVorlaneBinary(bbs.run);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_NE(result.err.find(kReport101), std::string::npos) << result.err;
  EXPECT_TRUE(bbs.List() == list) << "the list of the night before";
  EXPECT_EQ(bbs.Labels().size() % kRecord, 0u);
  EXPECT_EQ(testing::LabelsOf(bbs.Labels()).size(), labels.size() / kRecord) << "sorted, none lost";
  bbs.ExpectNoLeftovers();
}

// As a sysop's shell starts it: `ulimit -f 2` (2048 bytes), SIGXFSZ at its
// default. The backup of the label file (2240 bytes) is one more name of
// it, no byte written: made all the same. The fourth new label crosses the
// limit: cut off, exit 101.
TEST(FullDiskEndToEnd, UnderUlimitFTwoInAShellTheRunEndsWithDiskWriteError) {
  SampleCopy bbs;
  const std::string binary = bbs.run.binary;
  bbs.run.binary = "/bin/bash";
  bbs.run.args = {"-c", "ulimit -f 2 && exec \"$0\"", binary};
  const BinaryResult result = testing::RunVorlaneBinary(bbs.run);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 101) << "not 153, a death by SIGXFSZ";
  EXPECT_NE(result.err.find(kReport101), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("vorlane: warning: the backup YAPPLBL-"), std::string::npos) << result.err;
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(bbs.dir.Path("c/FBB/SYSTEM/.vorlane"))) {
    backups.push_back(bbs.dir.ReadFile("c/FBB/SYSTEM/.vorlane/" + entry.path().filename().string()));
  }
  EXPECT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups.empty() ? 0 : backups[0].size(), 14 * kRecord) << "the sample's labels as they were";
  EXPECT_EQ(bbs.Labels().size(), 12 * kRecord) << "9 sorted and 3 new, whole";
  EXPECT_EQ(bbs.List(), kYesterday);
  bbs.ExpectNoLeftovers();
}

}  // namespace
}  // namespace vorlane
