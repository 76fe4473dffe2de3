// A label file the sort cannot work on: missing ("not found", exit 1), or
// there but not to be written, itself or its folder (a message that says
// which, the DOS error as exit code). Either way the run ends before the
// sort changes anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "labels/label_area.h"
#include "platform/dos/dos_faults.h"

namespace vorlane::testing {
namespace {

const std::string kSquare = "\xE2\x96\xA0";  // as the console shows it

// Four labels of files that exist: enough for a sort.
struct FourLabels {
  FourLabels() {
    for (const char* name : {"A", "B", "C", "D"}) {
      area.MakeFile(std::string("c/YAPP/") + name);
      labels += LabelBytes(std::string("A:\\") + name, name, 1);
    }
    area.WriteDat(labels);
  }
  DosFaults& faults() { return area.run.machine.dos().faults(); }
  void ExpectNothingChanged() {
    EXPECT_TRUE(area.Dat() == labels);
    EXPECT_EQ(area.New(), std::nullopt);
    EXPECT_EQ(area.Old(), std::nullopt);
    EXPECT_TRUE(area.run.machine.vga().CursorVisible());
  }

  LabelArea area;
  std::string labels;
};

class LabelFileAccessTest : public ::testing::Test, public FourLabels {};

// A refusal is a file that cannot be written; any other failure of the
// open (no free handle, a device error) is said as it is, and the run's
// "vorlane:" line gives the host's reason for each.
TEST_F(LabelFileAccessTest, AFileThatIsThereButDoesNotOpenIsNotCalledMissing) {
  const struct {
    DosError error;
    int code;
    const char* said;
    const char* doing;
    const char* reason;
  } cases[] = {
      {DosError::AccessDenied, 5, "it cannot be written", "writing the label file", "Permission denied"},
      {DosError::WriteProtected, 150, "it cannot be written", "writing the label file", "Read-only file system"},
      {DosError::TooManyOpenFiles, 4, "it cannot be opened", "opening the label file", "Too many open files"},
      {DosError::DeviceReadFault, 161, "it cannot be opened", "opening the label file", "Input/output error"},
      {DosError::DriveNotReady, 152, "it cannot be opened", "opening the label file", "No medium found"},
  };
  for (const auto& c : cases) {
    FourLabels fresh;
    fresh.faults().Arm(DosOperation::Open, 1, c.error);
    EXPECT_EQ(fresh.area.Sort(), c.code);
    EXPECT_EQ(fresh.area.test.test_machine.ErrorOutput(),
              "\n" + kSquare + " YAPPLBL.DAT is there, but " + c.said + ":\n  C:\\FBB\\YAPPLBL.DAT\n");
    const auto& failure = fresh.area.run.state.Failure;
    ASSERT_TRUE(failure.has_value()) << c.code;
    EXPECT_EQ(failure->Doing, c.doing);
    EXPECT_EQ(failure->DosPath, "C:\\FBB\\YAPPLBL.DAT");
    EXPECT_EQ(failure->Reason, c.reason) << c.code;
    fresh.ExpectNothingChanged();
  }
}

TEST_F(LabelFileAccessTest, NoFileOfThatNameIsNotFound) {
  // A folder of that name is no label file either.
  std::filesystem::remove(area.dir.Path("c/FBB/YAPPLBL.DAT"));
  area.MakeDir("c/FBB/YAPPLBL.DAT");
  EXPECT_EQ(area.Sort(), 1);
  EXPECT_EQ(area.test.test_machine.ErrorOutput(), "\n" + kSquare + " YAPPLBL.DAT not found\n");
  EXPECT_EQ(area.New(), std::nullopt);
}

TEST_F(LabelFileAccessTest, AFolderThatCannotBeWrittenEndsTheRunBeforeTheNewFile) {
  const struct {
    DosError error;
    int code;
  } cases[] = {{DosError::AccessDenied, 5}, {DosError::WriteProtected, 150}};
  for (const auto& c : cases) {
    FourLabels fresh;
    fresh.faults().Arm(DosOperation::Access, 1, c.error);
    EXPECT_EQ(fresh.area.Sort(), c.code);
    EXPECT_TRUE(fresh.faults().fired());
    EXPECT_EQ(fresh.area.test.test_machine.ErrorOutput(),
              "\n" + kSquare + " YAPPLBL.DAT is there, but its folder cannot be written:\n  C:\\FBB\\\n");
    EXPECT_EQ(fresh.faults().Count(DosOperation::Create), 0u);
    fresh.ExpectNothingChanged();
  }
}

TEST_F(LabelFileAccessTest, AQuestionTheHostCannotAnswerStopsNothing) {
  faults().Arm(DosOperation::Access, 1, DosError::DriveNotReady);
  EXPECT_EQ(area.Sort(), std::nullopt);
  EXPECT_TRUE(faults().fired());
  EXPECT_EQ(area.Old(), labels);
  EXPECT_EQ(area.Dat()->size(), labels.size());
}

TEST_F(LabelFileAccessTest, TooFewLabelsIsSaidFirst) {
  area.WriteDat(labels.substr(0, 3 * kLabelRecordSize));
  faults().Arm(DosOperation::Access, 1, DosError::AccessDenied);
  EXPECT_EQ(area.Sort(), 1);
  EXPECT_FALSE(faults().fired());
}

// The host's own answer: a folder this user may write passes, the question
// changes nothing, and a path that is no folder is none.
TEST_F(LabelFileAccessTest, TheQuestionAsTheHostAnswersIt) {
  Dos& dos = area.run.machine.dos();
  EXPECT_EQ(dos.CheckFolderWritable("C:\\FBB\\"), DosError::None);
  EXPECT_EQ(dos.CheckFolderWritable("C:\\FBB"), DosError::None);
  EXPECT_EQ(dos.CheckFolderWritable("C:\\FBB\\YAPPLBL.DAT"), DosError::PathNotFound);
  EXPECT_EQ(dos.CheckFolderWritable("C:\\NONE\\"), DosError::PathNotFound);
  EXPECT_EQ(dos.CheckFolderWritable("Q:\\"), DosError::InvalidDrive);
  EXPECT_EQ(area.dir.ReadFile("c/FBB/YAPPLBL.DAT"), labels);
}

}  // namespace
}  // namespace vorlane::testing
