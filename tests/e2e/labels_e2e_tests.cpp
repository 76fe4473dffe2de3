// The label sort as a sysop meets it, through the real binary: a normal run
// rotates the label files, and a run whose last rename fails leaves the
// labels in YAPPLBL.OLD and YAPPLBL.NEW for the sysop to put back.

#include <gtest/gtest.h>

#include "labels/label_record.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryRun;
using testing::RunVorlaneBinary;
using testing::TempDir;

const char kSquare[] = "\xE2\x96\xA0";

std::string Label(const std::string& path, int32_t number) {
  LabelRecord record;
  SetFieldText(record.Path, path);
  SetFieldText(record.LabelText, "A label");
  SetFieldText(record.Creator, "SYSOP  ");
  record.Number = number;
  const auto bytes = record.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

struct Installation {
  Installation() {
    dir.WriteFile("c/FBB/VORLANE.CFG", "C:\\FBB\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nN\r\n");
    dir.WriteFile("c/FBB/INIT.SRV", "PA0ZEB\n2\n3\n4\nC:\\FBB\\SYSTEM\n6\n7\nC:\\YAPP\\\n9\n10\n11\nSYSOP\n");
    for (const char* name : {"ZOO.ZIP", "ARC.ZIP", "MID.ZIP", "BIG.ZIP"})
      dir.WriteFile(std::string("c/YAPP/") + name, "x");
    original = Label("A:\\ZOO.ZIP", 1) + Label("A:\\ARC.ZIP", 2) + Label("A:\\GONE.ZIP", 3) + Label("A:\\MID.ZIP", 4) +
               Label("A:\\BIG.ZIP", 5);
    sorted = Label("A:\\ARC.ZIP", 1) + Label("A:\\BIG.ZIP", 2) + Label("A:\\MID.ZIP", 3) + Label("A:\\ZOO.ZIP", 4);
    dir.WriteFile("c/FBB/SYSTEM/YAPPLBL.DAT", original);
    run.env = {{"VORLANE_DRIVE_C", dir.Path("c")}, {"FBB", "C:\\FBB"}};
  }
  std::optional<std::string> File(std::string_view name) const {
    const std::string relative = "c/FBB/SYSTEM/" + std::string(name);
    if (!dir.Exists(relative)) return std::nullopt;
    return dir.ReadFile(relative);
  }
  TempDir dir;
  BinaryRun run;
  std::string original, sorted;
};

TEST(LabelsEndToEnd, RunSortsTheLabelsAndKeepsThePreviousFile) {
  Installation bbs;
  const auto result = RunVorlaneBinary(bbs.run);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(bbs.File("YAPPLBL.DAT") == bbs.sorted);
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);
  EXPECT_EQ(bbs.File("YAPPLBL.NEW"), std::nullopt);
}

TEST(LabelsEndToEnd, FailedLastRenameLeavesOldAndNewAndTheNextRunStops) {
  Installation bbs;
  bbs.run.binary = VORLANE_FAULTY_BINARY;
  bbs.run.env["VORLANE_FAULT"] = "rename:2:5";
  const auto failed = RunVorlaneBinary(bbs.run);
  EXPECT_EQ(failed.exit_code, 5);
  EXPECT_EQ(failed.err,
            "\nRun-Time Error 5: File access denied.\nvorlane: renaming: C:\\FBB\\SYSTEM\\YAPPLBL.NEW -> "
            "C:\\FBB\\SYSTEM\\YAPPLBL.DAT (" +
                bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.NEW") + " -> " + bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.DAT") +
                "): Permission denied\n");
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(bbs.File("YAPPLBL.DAT"), std::nullopt);
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);
  EXPECT_TRUE(bbs.File("YAPPLBL.NEW") == bbs.sorted);

  bbs.run.binary = VORLANE_BINARY;
  bbs.run.env.erase("VORLANE_FAULT");
  const auto next = RunVorlaneBinary(bbs.run);
  EXPECT_EQ(next.exit_code, 1);
  EXPECT_EQ(next.err, std::string("\n") + kSquare +
                          " YAPPLBL.DAT not found\n\nRun-Time Error 1: Invalid function number.\nvorlane: reading the "
                          "label file: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (" +
                          bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.DAT") + "): No such file or directory\n");
  EXPECT_EQ(next.out, "");
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);  // nothing touched
  EXPECT_TRUE(bbs.File("YAPPLBL.NEW") == bbs.sorted);
}

}  // namespace
}  // namespace vorlane
