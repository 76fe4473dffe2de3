// The label file of the Linux FBB through the sort: a classic run leaves a
// file of 168-byte records as it is; on a Linux FBB installation the sort
// finds the width, keeps the Linux FBB's numbers and writes every record
// back at the width it was read. The records are built from the Linux FBB's
// layout (wide_labels.h); the drive letters are its fbbdos drives, C: here.

#include <gtest/gtest.h>

#include <string>

#include "driver/check_labels.h"
#include "labels/label_area.h"
#include "labels/label_file.h"
#include "labels/label_file_width.h"
#include "labels/record_width.h"
#include "labels/sort_label_file.h"
#include "labels/wide_labels.h"

namespace vorlane::testing {
namespace {

struct LinuxFbbArea : LabelArea {
  LinuxFbbArea() {
    // fbbdos A: to D:, C: the drive the labels name.
    run.state.YappDrives = "C:\\FBB\\,C:\\FBB\\,C:\\,D:\\PUB\\,";
    MakeFile("c/pub/util/pkz204g.exe");
    MakeFile("c/pub/antenna.zip");
    MakeDir("c/pub/docs");
    MakeFile("c/pub/readme.txt");
  }
};

// Three labels of files there (out of order), one of a file gone, and the
// zero records the Linux FBB's own compaction leaves behind (t_label in its
// src/yapp.c clears the records after the last one it keeps).
std::string LinuxFbbFile(bool wide) {
  struct Label {
    const char* path;
    const char* text;
    int32_t number;
  };
  const Label labels[] = {
      {"C:\\pub\\util\\pkz204g.exe", "PKZIP 2.04g", 812},
      {"C:\\pub\\gone.zip", "Gone", 17},
      {"C:\\pub\\antenna.zip", "Antenna calculator", 4410},
      {"C:\\pub\\docs", "Documents", 3},
      {"C:\\pub\\readme.txt", "Read me", 2},
  };
  std::string file;
  for (const Label& label : labels) {
    file += wide ? WideLabel(label.path, label.text, label.number, 1700000000 + label.number, "PA0ZEB", 0x41)
                 : LabelBytes(label.path, label.text, label.number);
  }
  file += std::string(2 * (wide ? kWideRecord : kLabelRecordSize), '\0');
  return file;
}

TEST(LinuxFbbLabelsTest, AClassicRunLeavesAFileOfWideRecordsAsItIs) {
  const std::string file = LinuxFbbFile(true);
  for (bool check : {false, true}) {
    SCOPED_TRACE(check);
    LinuxFbbArea area;
    area.WriteDat(file);
    area.run.state.Check = check;
    EXPECT_EQ(check ? area.RunPhase(CheckLabels) : area.Sort(), kOtherLabelRecordsExitCode);
    EXPECT_EQ(area.Dat(), file);
    EXPECT_EQ(area.New(), std::nullopt);
    EXPECT_EQ(area.Old(), std::nullopt);
    ASSERT_TRUE(area.run.state.Failure);
    EXPECT_EQ(area.run.state.Failure->Reason, "its records are 168 bytes, as the 64-bit Linux FBB writes them");
    std::string screen;
    for (int row = 0; row < 25; ++row) screen += area.ScreenText(0, row, 80);
    EXPECT_NE(screen.find("\xFE YAPPLBL.DAT holds 168-byte records: it comes from the 64-bit Linux FBB."),
              std::string::npos);
  }
}

TEST(LinuxFbbLabelsTest, SortsAtTheWidthReadKeepingNumbersAndEveryByte) {
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide);
    LinuxFbbArea area;
    area.run.state.LinuxFbb = true;
    const std::string file = LinuxFbbFile(wide);
    area.WriteDat(file);
    ASSERT_EQ(area.Sort(), std::nullopt);
    const size_t size = wide ? kWideRecord : kLabelRecordSize;
    EXPECT_EQ(area.run.state.LabelRecordSize, size);
    auto record = [&](size_t i) { return file.substr(i * size, size); };
    // Sorted by Path, the gone file and the zero records (no labels, and
    // free slots to the Linux FBB) dropped, the rest byte for byte as the
    // Linux FBB wrote them: numbers included.
    const std::string sorted = record(2) + record(3) + record(4) + record(0);
    EXPECT_EQ(area.Dat(), sorted);
    EXPECT_EQ(area.run.state.DeletedCount, 3);
    EXPECT_EQ(area.Old(), file);

    // A second sort changes nothing.
    ASSERT_EQ(area.Sort(), std::nullopt);
    EXPECT_EQ(area.Dat(), sorted);
  }
}

TEST(LinuxFbbLabelsTest, AFileOfNeitherWidthOrOfValuesBeyond32BitsIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  std::string too_wide = LinuxFbbFile(true);
  too_wide[kWideRecord + 128 + 5] = 1;  // the second record's number: 2^40 more
  const Case cases[] = {
      {"zeros fitting both widths", std::string(3360, '\0'),
       "neither its size nor its records show 160-byte or 168-byte records"},
      {"a number beyond 32 bits", too_wide, "record 2 holds a number or date beyond 32 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinuxFbbArea area;
    area.run.state.LinuxFbb = true;
    area.WriteDat(c.file);
    EXPECT_EQ(area.Sort(), kOtherLabelRecordsExitCode);
    EXPECT_EQ(area.Dat(), c.file);
    EXPECT_EQ(area.New(), std::nullopt);
    ASSERT_TRUE(area.run.state.Failure);
    EXPECT_EQ(area.run.state.Failure->Reason, c.reason);
  }
}

// A missing label file is put back from a complete YAPPLBL.OLD of wide
// records as from one of classic records (840 bytes: 5 wide records, no
// whole number of classic ones), and sorted at its width.
TEST(LinuxFbbLabelsTest, AMissingFileIsPutBackFromWideRecords) {
  LinuxFbbArea area;
  area.run.state.LinuxFbb = true;
  std::string old;
  for (const char* path : {"C:\\pub\\readme.txt", "C:\\pub\\antenna.zip", "C:\\pub\\docs", "C:\\pub\\util",
                           "C:\\pub\\util\\pkz204g.exe"}) {
    old += WideLabel(path, "x", 9, 1700000000);
  }
  area.WriteOld(old);
  ASSERT_EQ(area.Sort(), std::nullopt);
  ASSERT_TRUE(area.Dat());
  EXPECT_EQ(area.Dat()->size(), old.size());
  EXPECT_EQ(area.run.state.Warnings.front(), "YAPPLBL.DAT was missing: put back from YAPPLBL.OLD (5 labels)");
}

// The listing pass's writes at the wide width: a new label appended at the
// end, and a label rewritten in its place (ImproveLabels), each a 168-byte
// record with its number and date widened; the others stay as they were.
TEST(LinuxFbbLabelsTest, AppendAndRewriteWriteWideRecords) {
  LinuxFbbArea area;
  const std::string file = LinuxFbbFile(true);
  area.WriteDat(file);
  LabelFile labels(area.run.machine.dos(), kWideLabelRecordSize);
  ASSERT_EQ(labels.Open("C:\\FBB\\YAPPLBL.DAT"), DosError::None);
  LabelRecord added;
  SetFieldText(added.Path, "C:\\pub\\new.zip");
  added.Number = -3;
  added.Created = 4000000000u;
  ASSERT_EQ(labels.Append(added), DosError::None);

  std::array<uint8_t, kLabelRecordSize> narrow{};
  const std::string second = file.substr(kWideRecord, kWideRecord);
  ASSERT_TRUE(NarrowRecord(std::span<const uint8_t, kWideLabelRecordSize>(
                               reinterpret_cast<const uint8_t*>(second.data()), kWideLabelRecordSize),
                           narrow));
  const LabelRecord was = LabelRecord::FromBytes(narrow);
  LabelRecord now = was;
  SetFieldText(now.LabelText, "Better");
  bool rewritten = false;
  ASSERT_EQ(labels.Rewrite(1, was, now, rewritten), DosError::None);
  EXPECT_TRUE(rewritten);
  ASSERT_EQ(labels.Close(), DosError::None);

  const std::string after = *area.Dat();
  ASSERT_EQ(after.size(), file.size() + kWideRecord);
  EXPECT_EQ(after.substr(0, kWideRecord), file.substr(0, kWideRecord));
  std::string better = second;
  better.replace(80, 7, std::string("Better\0", 7));
  EXPECT_EQ(after.substr(kWideRecord, kWideRecord), better);
  EXPECT_EQ(after.substr(2 * kWideRecord, file.size() - 2 * kWideRecord), file.substr(2 * kWideRecord));
  const std::string tail_record = after.substr(file.size());
  EXPECT_EQ(tail_record.substr(0, 14), "C:\\pub\\new.zip");
  EXPECT_EQ(WideIndex(tail_record), -3);
  EXPECT_EQ(tail_record.substr(136, 8), std::string("\x00\x28\x6B\xEE\x00\x00\x00\x00", 8));  // 4000000000
}

}  // namespace
}  // namespace vorlane::testing
