// Every I/O step of the sort after the opening, failed in turn: the run ends
// with the error's number, and the label files are left as they were at that
// moment, so that the labels survive in YAPPLBL.DAT or YAPPLBL.OLD.

#include <gtest/gtest.h>

#include "labels/label_area.h"
#include "labels/sort_label_file.h"
#include "platform/dos/dos_faults.h"

namespace vorlane::testing {
namespace {

constexpr int kRecords = 300;  // more than one block of the new file's writes
constexpr size_t kFirstBlock = 256;

enum class Dat { Original, Sorted };  // never missing
enum class New { Absent, Empty, FirstBlock, Complete };
enum class Old { Previous, Original, Absent };

struct Case {
  DosOperation operation;
  size_t nth;
  DosError error;
  int exit_code;
  Dat dat;
  New fresh;
  Old old;
};

std::string Describe(const Case& c) { return std::string(DosOperationName(c.operation)) + ":" + std::to_string(c.nth); }

void PrintTo(const Case& c, std::ostream* out) { *out << Describe(c); }

class LabelsInReverse : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels of existing files in reverse order, so that the sort has work.
    for (int i = kRecords - 1; i >= 0; --i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d", i);
      area.MakeFile(std::string("c/YAPP/") + name);
      original += LabelBytes(std::string("A:\\") + name, name, i);
    }
    for (int i = 0; i < kRecords; ++i) {
      sorted += RecordAt(original, static_cast<size_t>(kRecords - 1 - i));
      for (int b = 0; b < 4; ++b)
        sorted[i * 160 + 128 + b] = static_cast<char>(static_cast<uint32_t>(i + 1) >> (8 * b));
    }
    area.WriteDat(original);
    area.WriteOld(previous_old);
  }

  LabelArea area;
  std::string original, sorted;
  const std::string previous_old = "labels of the run before";
};

class SortFaultTest : public LabelsInReverse, public ::testing::WithParamInterface<Case> {};

TEST_P(SortFaultTest, RunEndsWithTheErrorAndNothingIsLost) {
  const Case& c = GetParam();
  area.run.machine.dos().faults().Arm(c.operation, c.nth, c.error);
  EXPECT_EQ(area.Sort(), c.exit_code);
  EXPECT_TRUE(area.run.machine.dos().faults().fired());

  switch (c.dat) {
    case Dat::Original:
      EXPECT_TRUE(area.Dat() == original);
      break;
    case Dat::Sorted:
      EXPECT_TRUE(area.Dat() == sorted);
      break;
  }
  switch (c.fresh) {
    case New::Absent:
      EXPECT_EQ(area.New(), std::nullopt);
      break;
    case New::Empty:
      EXPECT_EQ(area.New(), "");
      break;
    case New::FirstBlock:
      EXPECT_TRUE(area.New() == sorted.substr(0, kFirstBlock * 160));
      break;
    case New::Complete:
      EXPECT_TRUE(area.New() == sorted);
      break;
  }
  switch (c.old) {
    case Old::Previous:
      EXPECT_EQ(area.Old(), previous_old);
      break;
    case Old::Original:
      EXPECT_TRUE(area.Old() == original);
      break;
    case Old::Absent:
      EXPECT_EQ(area.Old(), std::nullopt);
      break;
  }
  EXPECT_TRUE(area.Dat() == original || area.Old() == original);
  EXPECT_TRUE(area.Dat().has_value());
}

// The operations in the order the sort makes them: the close and re-open of
// the label file, the new file's creation, the seek and read of the labels,
// a seek and a write per block of the new file, the two closes around the
// flush, the delete of the old file, the old file's new name, the rename
// over the label file and the flush of the directory.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, SortFaultTest,
    ::testing::Values(
        Case{DosOperation::Close, 1, DosError::HardwareFailure, 162, Dat::Original, New::Absent, Old::Previous},
        Case{DosOperation::Open, 2, DosError::AccessDenied, 5, Dat::Original, New::Absent, Old::Previous},
        Case{DosOperation::Create, 1, DosError::WriteProtected, 150, Dat::Original, New::Absent, Old::Previous},
        Case{DosOperation::Seek, 1, DosError::DiskSeek, 156, Dat::Original, New::Empty, Old::Previous},
        Case{DosOperation::Read, 1, DosError::DeviceReadFault, 161, Dat::Original, New::Empty, Old::Previous},
        Case{DosOperation::Seek, 2, DosError::DiskSeek, 156, Dat::Original, New::Empty, Old::Previous},
        Case{DosOperation::Write, 1, DosError::DiskWrite, 101, Dat::Original, New::Empty, Old::Previous},
        Case{DosOperation::Seek, 3, DosError::DriveNotReady, 152, Dat::Original, New::FirstBlock, Old::Previous},
        Case{DosOperation::Write, 2, DosError::DiskWrite, 101, Dat::Original, New::FirstBlock, Old::Previous},
        Case{DosOperation::Close, 2, DosError::HardwareFailure, 162, Dat::Original, New::Complete, Old::Previous},
        Case{DosOperation::Commit, 1, DosError::DeviceWriteFault, 160, Dat::Original, New::Complete, Old::Previous},
        Case{DosOperation::Close, 3, DosError::DeviceWriteFault, 160, Dat::Original, New::Complete, Old::Previous},
        // A delete that fails is ignored; the old file then bars the rename.
        Case{DosOperation::Delete, 1, DosError::AccessDenied, 5, Dat::Original, New::Complete, Old::Previous},
        // The second name of the label file as YAPPLBL.OLD, then the rename
        // over it: the label file is never missing.
        Case{DosOperation::Rename, 1, DosError::AccessDenied, 5, Dat::Original, New::Complete, Old::Absent},
        Case{DosOperation::Rename, 2, DosError::DriveNotReady, 152, Dat::Original, New::Complete, Old::Original},
        // The directory's flush after the renames: both names are in place.
        Case{DosOperation::Commit, 2, DosError::DeviceWriteFault, 160, Dat::Sorted, New::Absent, Old::Original}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = Describe(info.param);
      for (char& ch : name) {
        if (ch == ':') ch = '_';
      }
      return name;
    });

TEST_F(LabelsInReverse, TheFailedStepsAreEveryStepThereIs) {
  // Without a fault the sort makes exactly the operations the cases fail.
  const DosFaults& faults = area.run.machine.dos().faults();
  const std::pair<DosOperation, size_t> expected[] = {
      {DosOperation::Open, 2},  {DosOperation::Create, 1}, {DosOperation::Seek, 3},
      {DosOperation::Read, 1},  {DosOperation::Write, 2},  {DosOperation::Commit, 2},
      {DosOperation::Close, 3}, {DosOperation::Delete, 1}, {DosOperation::Rename, 2}};
  std::vector<size_t> before;
  for (const auto& [operation, count] : expected) before.push_back(faults.Count(operation));
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_TRUE(area.Dat() == sorted);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(faults.Count(expected[i].first) - before[i], expected[i].second) << DosOperationName(expected[i].first);
  }
}

}  // namespace
}  // namespace vorlane::testing
