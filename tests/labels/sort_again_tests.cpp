// FBB's writes during the sort: a label appended after the sort read the
// file is sorted in by a second sort, which counts afresh (the panel and
// the directory table show one sort of the file as it is now); a label
// appended just before the rename is added to the new file; a file that
// changes at every sort is left as it is.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "labels/label_area.h"
#include "labels/sort_label_file.h"
#include "platform/dos/dos_faults.h"

namespace vorlane::testing {
namespace {

class FbbWritesDuringTheSort : public ::testing::Test {
 protected:
  void SetUp() override {
    area.MakeDir("c/YAPP/UTIL");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) area.MakeFile(std::string("c/YAPP/UTIL/") + name);
    area.WriteDat(LabelBytes("A:\\UTIL\\D.TXT", "d", 1) + LabelBytes("A:\\UTIL", "utilities", 2) +
                  LabelBytes("A:\\UTIL\\B.TXT", "b", 3) + LabelBytes("A:\\GONE.TXT", "gone", 4) +
                  LabelBytes("A:\\UTIL\\A.TXT", "a", 5));
  }

  // FBB appends a label, just before the times-th (and later) operations
  // of this kind on this subject.
  void AppendBefore(DosOperation kind, std::string subject, int times = 1) {
    area.run.machine.dos().faults().Watch(
        [this, kind, subject, times](DosOperation operation, size_t, std::string_view on) mutable {
          if (operation != kind || on != subject || times-- <= 0) return;
          const std::string record = LabelBytes("A:\\UTIL\\C.TXT", "uploaded", 99);
          const int fd = open(area.dir.Path("c/FBB/YAPPLBL.DAT").c_str(), O_WRONLY | O_APPEND);
          ASSERT_EQ(write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
          close(fd);
        });
  }

  std::string Paths() {
    std::string paths;
    const std::string dat = *area.Dat();
    for (size_t i = 0; i * kLabelRecordSize < dat.size(); ++i) paths += LabelPath(RecordAt(dat, i)) + ";";
    return paths;
  }

  LabelArea area;
};

TEST_F(FbbWritesDuringTheSort, ALabelAppendedAfterTheReadIsSortedInAndCountedOnce) {
  AppendBefore(DosOperation::Commit, "C:\\FBB\\YAPPLBL.NEW");
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(), "A:\\UTIL;A:\\UTIL\\A.TXT;A:\\UTIL\\B.TXT;A:\\UTIL\\C.TXT;A:\\UTIL\\D.TXT;");
  const RunState& state = area.run.state;
  EXPECT_EQ(state.FilesCount, 4);
  EXPECT_EQ(state.DeletedCount, 1);
  EXPECT_EQ(state.DirCount, 1);
  EXPECT_EQ(state.LastLabelNumber, 5);
  EXPECT_EQ(area.ScreenText(17, 5, 2), "4 ");  // Files, final
  EXPECT_EQ(area.ScreenText(21, 9, 2), "1 ");  // Deleted entries, final
  EXPECT_EQ(area.Old()->size(), 6 * kLabelRecordSize) << "the file as the second sort read it";
}

TEST_F(FbbWritesDuringTheSort, ALabelAppendedAfterTheFileWasCountedIsNotLeftOut) {
  AppendBefore(DosOperation::Create, "C:\\FBB\\YAPPLBL.NEW");
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(), "A:\\UTIL;A:\\UTIL\\A.TXT;A:\\UTIL\\B.TXT;A:\\UTIL\\C.TXT;A:\\UTIL\\D.TXT;");
}

TEST_F(FbbWritesDuringTheSort, ALabelAppendedJustBeforeTheRenameIsAddedToTheNewFile) {
  AppendBefore(DosOperation::Rename, "C:\\FBB\\YAPPLBL.NEW -> C:\\FBB\\YAPPLBL.DAT");
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(Paths(), "A:\\UTIL;A:\\UTIL\\A.TXT;A:\\UTIL\\B.TXT;A:\\UTIL\\D.TXT;A:\\UTIL\\C.TXT;");
  EXPECT_EQ(
      area.test.test_machine.ErrorOutput(),
      "vorlane: warning: 1 label written to YAPPLBL.DAT while it was replaced: appended to the new YAPPLBL.DAT\n");
}

TEST_F(FbbWritesDuringTheSort, AFileThatChangesAtEverySortIsLeftAsItIs) {
  const std::string before = *area.Dat();
  AppendBefore(DosOperation::Commit, "C:\\FBB\\YAPPLBL.NEW", 4);
  EXPECT_EQ(area.Sort(), 75);
  EXPECT_EQ(area.Dat()->size(), before.size() + 4 * kLabelRecordSize);
  EXPECT_TRUE(area.Dat()->starts_with(before));
  EXPECT_EQ(area.New(), std::nullopt);
  EXPECT_EQ(area.Old(), std::nullopt);
}

}  // namespace
}  // namespace vorlane::testing
