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

TEST(DosFaultsSpecTest, SpecsNameAKindANumberAndAnError) {
  struct Case {
    const char* spec;
    bool valid;
  };
  const Case cases[] = {{"write:3:101", true}, {"attributes:1:5", true}, {"commit:2:160", true},
                        {"write:0:101", false}, {"write:3:0", false},   {"write:3", false},
                        {"scribble:1:5", false}, {"write:x:5", false},  {"", false},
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
  EXPECT_NE(result.out.find("VORLANE.CFG not found!"), std::string::npos);
  const std::string counts = dir.ReadFile("counts");
  EXPECT_NE(counts.find("open 1\n"), std::string::npos) << counts;
  EXPECT_NE(counts.find("fired 1\n"), std::string::npos) << counts;

  run.env["VORLANE_FAULT"] = "open:1";
  EXPECT_EQ(RunVorlaneBinary(run).exit_code, 125);
}

}  // namespace
}  // namespace vorlane::testing
