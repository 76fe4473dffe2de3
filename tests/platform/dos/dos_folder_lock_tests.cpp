// The run's lock on a folder: one holder at a time, no file made for it,
// let go when its holder ends; and the stamps that tell the program a file
// changed, and the cut that takes back a write that failed halfway.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;

class FolderLockTest : public DosOnTempDrive {
 protected:
  std::unique_ptr<Dos> AnotherRun() {
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    return std::make_unique<Dos>(std::move(drives), clock_);
  }
};

TEST_F(FolderLockTest, OneRunAtATimeAndTheLockGoesWithItsHolder) {
  temp_.MakeDir("c/FBB/SYSTEM");
  FolderLock outcome = FolderLock::HeldElsewhere;
  ASSERT_EQ(dos_->LockFolder("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::Taken);
  EXPECT_TRUE(std::filesystem::is_empty(Host("FBB/SYSTEM")));

  auto second = AnotherRun();
  ASSERT_EQ(second->LockFolder("c:\\fbb\\system", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::HeldElsewhere);
  // A rename inside the folder does not let it go.
  Write("FBB/SYSTEM/YAPPLBL.NEW", "x");
  ASSERT_EQ(dos_->Rename("C:\\FBB\\SYSTEM\\YAPPLBL.NEW", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT"), DosError::None);
  ASSERT_EQ(second->LockFolder("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::HeldElsewhere);

  dos_.reset();
  ASSERT_EQ(second->LockFolder("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::Taken);
  EXPECT_EQ(second->LockFolder("C:\\FBB\\NONE\\", outcome), DosError::PathNotFound);
  EXPECT_EQ(second->LockFolder("Q:\\FBB\\", outcome), DosError::InvalidDrive);
}

// --check asks whether a run holds the lock, and holds nothing after it.
TEST_F(FolderLockTest, AProbeTellsAHeldLockAndKeepsNone) {
  temp_.MakeDir("c/FBB/SYSTEM");
  FolderLock outcome = FolderLock::HeldElsewhere;
  ASSERT_EQ(dos_->ProbeFolderLock("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::Taken);
  auto run = AnotherRun();
  ASSERT_EQ(run->LockFolder("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::Taken) << "the probe kept a lock";
  ASSERT_EQ(dos_->ProbeFolderLock("C:\\FBB\\SYSTEM", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::HeldElsewhere);
  run.reset();
  ASSERT_EQ(dos_->ProbeFolderLock("C:\\FBB\\SYSTEM\\", outcome), DosError::None);
  EXPECT_EQ(outcome, FolderLock::Taken);
  EXPECT_TRUE(std::filesystem::is_empty(Host("FBB/SYSTEM")));
  EXPECT_EQ(dos_->ProbeFolderLock("C:\\FBB\\NONE\\", outcome), DosError::PathNotFound);
  EXPECT_EQ(dos_->ProbeFolderLock("Q:\\FBB\\", outcome), DosError::InvalidDrive);
}

using FileStampTest = DosOnTempDrive;

TEST_F(FileStampTest, AStampTellsAnAppendAndAnotherFileUnderTheName) {
  Write("FBB/YAPPLBL.DAT", std::string(480, 'r'));
  RecordFile labels(*dos_, 160);
  ASSERT_EQ(labels.Open("C:\\FBB\\YAPPLBL.DAT"), DosError::None);
  FileStamp read, now;
  ASSERT_EQ(labels.Stamp(read), DosError::None);
  EXPECT_EQ(read.size, 480u);
  ASSERT_EQ(dos_->Stamp("C:\\FBB\\YAPPLBL.DAT", now), DosError::None);
  EXPECT_EQ(now, read);

  temp_.WriteFile("c/FBB/YAPPLBL.DAT", std::string(640, 'r'));  // FBB's append
  ASSERT_EQ(dos_->Stamp("C:\\FBB\\YAPPLBL.DAT", now), DosError::None);
  EXPECT_NE(now, read);
  EXPECT_EQ(now.inode, read.inode);

  Write("FBB/OTHER.DAT", std::string(640, 'r'));
  std::filesystem::rename(Host("FBB/OTHER.DAT"), Host("FBB/YAPPLBL.DAT"));
  FileStamp other;
  ASSERT_EQ(dos_->Stamp("C:\\FBB\\YAPPLBL.DAT", other), DosError::None);
  EXPECT_NE(other.inode, read.inode);
  EXPECT_EQ(dos_->Stamp("C:\\FBB\\NONE.DAT", other), DosError::FileNotFound);
}

TEST_F(FileStampTest, ACutTakesBackWhatAFailedWriteLeft) {
  Write("FBB/YAPPLBL.DAT", std::string(320, 'r'));
  RecordFile labels(*dos_, 160);
  ASSERT_EQ(labels.Open("C:\\FBB\\YAPPLBL.DAT"), DosError::None);
  temp_.WriteFile("c/FBB/YAPPLBL.DAT", std::string(320, 'r') + std::string(80, 'h'));  // what a full disk left
  ASSERT_EQ(labels.Truncate(2), DosError::None);
  EXPECT_EQ(Read("FBB/YAPPLBL.DAT"), std::string(320, 'r'));
  int32_t count = 0;
  ASSERT_EQ(labels.RecordCount(count), DosError::None);
  EXPECT_EQ(count, 2);
}

// A handle keeps its own position: after a cut the next write follows what
// is left, not the place where the failed write ended.
TEST_F(FileStampTest, AWriteAfterACutFollowsWhatIsLeft) {
  Write("FBB/YAPPLBL.DAT", std::string(320, 'r'));
  RecordFile labels(*dos_, 160);
  ASSERT_EQ(labels.Open("C:\\FBB\\YAPPLBL.DAT"), DosError::None);
  ASSERT_EQ(labels.Seek(2), DosError::None);
  const std::vector<uint8_t> taken_back(160, 'h');
  ASSERT_EQ(labels.WriteRecords(taken_back), DosError::None);  // a write the run takes back
  ASSERT_EQ(labels.Truncate(2), DosError::None);
  const std::vector<uint8_t> whole(160, 'w');
  ASSERT_EQ(labels.WriteRecords(whole), DosError::None);
  EXPECT_EQ(Read("FBB/YAPPLBL.DAT"), std::string(320, 'r') + std::string(160, 'w'));
}

}  // namespace
}  // namespace vorlane
