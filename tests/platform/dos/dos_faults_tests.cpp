#include "platform/dos/dos_faults.h"

#include <gtest/gtest.h>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane::testing {
namespace {

class DosFaultsTest : public DosOnTempDrive {};

TEST_F(DosFaultsTest, OnlyTheArmedOperationFailsAndEveryKindIsCounted) {
  Write("A.TXT", "abc");
  int handle = -1;
  EXPECT_EQ(dos_->Open("C:\\A.TXT", FileAccess::Read, handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(dos_->faults().Count(DosOperation::Open), 1u);
  EXPECT_EQ(dos_->faults().Count(DosOperation::Close), 1u);

  dos_->faults().Arm(DosOperation::Open, 2, DosError::AccessDenied);
  EXPECT_EQ(dos_->Open("C:\\A.TXT", FileAccess::Read, handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_FALSE(dos_->faults().fired());
  EXPECT_EQ(dos_->Open("C:\\A.TXT", FileAccess::Read, handle), DosError::AccessDenied);
  EXPECT_EQ(handle, -1);
  EXPECT_TRUE(dos_->faults().fired());
  EXPECT_EQ(dos_->Open("C:\\A.TXT", FileAccess::Read, handle), DosError::None);

  // A failed close still lets the handle go, as DOS does.
  dos_->faults().Arm(DosOperation::Close, 1, DosError::DeviceWriteFault);
  EXPECT_EQ(dos_->Close(handle), DosError::DeviceWriteFault);
  EXPECT_EQ(dos_->Close(handle), DosError::InvalidHandle);

  dos_->faults().Arm(DosOperation::Rename, 1, DosError::AccessDenied);
  EXPECT_EQ(dos_->Rename("C:\\A.TXT", "C:\\B.TXT"), DosError::AccessDenied);
  EXPECT_EQ(Read("A.TXT"), "abc");  // nothing was done
  dos_->faults().Disarm();
  EXPECT_EQ(dos_->Rename("C:\\A.TXT", "C:\\B.TXT"), DosError::None);
}

// A recording names what each operation worked on: a handle's operations
// by the path it was opened by, a rename by both names, the directory flush
// by its directory.
TEST_F(DosFaultsTest, RecordingNamesEachOperationsSubject) {
  Write("A.TXT", "abc");
  dos_->faults().Record(true);
  int handle = -1;
  ASSERT_EQ(dos_->Open("c:\\a.txt", FileAccess::ReadWrite, handle), DosError::None);
  uint8_t byte[1];
  size_t got = 0;
  EXPECT_EQ(dos_->Read(handle, byte, got), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(dos_->Rename("C:\\A.TXT", "C:\\B.TXT"), DosError::None);
  EXPECT_EQ(dos_->CommitDirectory("C:\\"), DosError::None);
  std::vector<std::string> seen;
  for (const DosFaults::Operation& operation : dos_->faults().recorded()) {
    seen.push_back(std::string(DosOperationName(operation.operation)) + " " + std::to_string(operation.nth) + " " +
                   operation.subject);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"open 1 c:\\a.txt", "read 1 c:\\a.txt", "close 1 c:\\a.txt",
                                            "rename 1 C:\\A.TXT -> C:\\B.TXT", "commit 1 C:\\"}));
}

TEST(DosFaultsSpecTest, SpecsNameAKindANumberAndAnError) {
  struct Case {
    const char* spec;
    bool valid;
  };
  const Case cases[] = {{"write:3:101", true},   {"attributes:1:5", true}, {"commit:2:160", true},
                        {"write:0:101", false},  {"write:3:0", false},     {"write:3", false},
                        {"scribble:1:5", false}, {"write:x:5", false},     {"", false},
                        {"write:1:70000", false}};
  for (const Case& c : cases) {
    DosFaults faults;
    EXPECT_EQ(faults.ArmFromSpec(c.spec), c.valid) << c.spec;
  }
  DosFaults faults;
  ASSERT_TRUE(faults.ArmFromSpec("write:2:101"));
  EXPECT_EQ(faults.Check(DosOperation::Write), DosError::None);
  EXPECT_EQ(faults.Check(DosOperation::Read), DosError::None);
  EXPECT_EQ(faults.Check(DosOperation::Write), DosError::DiskWrite);
  EXPECT_EQ(faults.Check(DosOperation::Write), DosError::None);
}

// The test build of the program arms a fault from its environment: here the
// first open (VORLANE.CFG) fails with 5, so the run reports the file missing.
TEST(DosFaultsBinaryTest, TestBinaryArmsFromTheEnvironmentAndReportsCounts) {
  TempDir dir;
  dir.WriteFile("c/FBB/VORLANE.CFG", "C:\\LIST.TXT\nC:\\FOOTER.TXT\nNo description\nN\n");
  BinaryRun run;
  run.binary = VORLANE_FAULTY_BINARY;
  run.env = {{"VORLANE_DRIVE_C", dir.Path("c")},
             {"FBB", "C:\\FBB"},
             {"VORLANE_FAULT", "open:1:5"},
             {"VORLANE_FAULT_COUNTS", dir.Path("counts")}};
  const BinaryResult result = RunVorlaneBinary(run);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("VORLANE.CFG not found!"), std::string::npos);
  EXPECT_EQ(result.out, "");
  const std::string counts = dir.ReadFile("counts");
  EXPECT_NE(counts.find("open 1\n"), std::string::npos) << counts;
  EXPECT_NE(counts.find("fired 1\n"), std::string::npos) << counts;

  run.env["VORLANE_FAULT"] = "open:1";
  EXPECT_EQ(RunVorlaneBinary(run).exit_code, 125);
}

}  // namespace
}  // namespace vorlane::testing
