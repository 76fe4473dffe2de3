// The label sort as a sysop meets it, through the real binary: a normal run
// rotates the label files, a run whose last rename fails leaves the label
// file as it was, and a label file that went missing is put back by the
// next run from YAPPLBL.OLD or YAPPLBL.NEW.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "labels/label_record.h"
#include "support/built_program.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "labels/wide_labels.h"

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
    dir.WriteFile("c/FBB/FOOTER.TXT",
                  "\r\n                                -= ZeB RuLeZ =-\r\n\r\n");  // the standard footer's lines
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

// The label file is renamed over, never renamed away: a failed last rename
// leaves it as it was (and its second name YAPPLBL.OLD), the next run sorts
// it.
TEST(LabelsEndToEnd, FailedLastRenameLeavesTheLabelFileAndTheNextRunSortsIt) {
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
  EXPECT_TRUE(bbs.File("YAPPLBL.DAT") == bbs.original);
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);
  EXPECT_TRUE(bbs.File("YAPPLBL.NEW") == bbs.sorted);

  bbs.run.binary = VORLANE_BINARY;
  bbs.run.env.erase("VORLANE_FAULT");
  const auto next = RunVorlaneBinary(bbs.run);
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_TRUE(bbs.File("YAPPLBL.DAT") == bbs.sorted);
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);
  EXPECT_EQ(bbs.File("YAPPLBL.NEW"), std::nullopt);
}

// What a run of an older version left when its last rename failed, or a
// sysop's slip: no YAPPLBL.DAT. The next run puts it back from a complete
// YAPPLBL.OLD, or else from a complete YAPPLBL.NEW, says so on standard
// error and in the log, and goes on; neither file complete (a part of a
// record, too few records), it stops as always.
TEST(LabelsEndToEnd, AMissingLabelFileIsPutBackFromOldOrNew) {
  struct Case {
    const char* name;
    std::optional<std::string> old_file, new_file;
    const char* from;  // "" when nothing is put back
  };
  const std::string original = Installation().original;
  const std::string sorted = Installation().sorted;
  const Case cases[] = {
      {"both", original, sorted, "YAPPLBL.OLD (5 labels)"},
      {"old only", original, std::nullopt, "YAPPLBL.OLD (5 labels)"},
      {"old cut short", original.substr(0, 700), sorted, "YAPPLBL.NEW (4 labels)"},
      {"new only", std::nullopt, sorted, "YAPPLBL.NEW (4 labels)"},
      {"neither complete", original.substr(0, 479), sorted.substr(0, 480), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation bbs;
    bbs.run.args = {"DEBUG"};
    bbs.run.binary = testing::CopyBuiltProgram(VORLANE_FAULTY_BINARY, bbs.dir.path(), "vorlane_faulty");  // its log
    std::filesystem::remove(bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.DAT"));
    if (c.old_file) bbs.dir.WriteFile("c/FBB/SYSTEM/YAPPLBL.OLD", *c.old_file);
    if (c.new_file) bbs.dir.WriteFile("c/FBB/SYSTEM/YAPPLBL.NEW", *c.new_file);
    const auto result = RunVorlaneBinary(bbs.run);
    if (*c.from == '\0') {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_NE(result.err.find(std::string(kSquare) + " YAPPLBL.DAT not found\n"), std::string::npos);
      EXPECT_EQ(bbs.File("YAPPLBL.DAT"), std::nullopt);
      continue;
    }
    const std::string warning = std::string("YAPPLBL.DAT was missing: put back from ") + c.from;
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "vorlane: warning: " + warning + "\n");
    EXPECT_NE(bbs.dir.ReadFile("VORLANE.LOG").find("\r\n" + warning + "\r\n"), std::string::npos);
    EXPECT_TRUE(bbs.File("YAPPLBL.DAT") == sorted);
    EXPECT_EQ(bbs.File("YAPPLBL.NEW"), std::nullopt);
  }
}

// The contents of the label folder's hidden place, by name.
std::map<std::string, std::string> HiddenFiles(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("c/FBB/SYSTEM/.vorlane"))) {
    files[entry.path().filename().string()] = dir.ReadFile("c/FBB/SYSTEM/.vorlane/" + entry.path().filename().string());
  }
  return files;
}

// The newest backup is the file YAPPLBL.OLD names. A label file put back
// from YAPPLBL.OLD is a file of its own: what FBB then appends to it, while
// a run that stopped before its rotation left it in place, stays out of the
// backup and out of YAPPLBL.OLD.
TEST(LabelsEndToEnd, ALabelFilePutBackFromOldLeavesTheBackupsAsTheyWere) {
  Installation bbs;
  ASSERT_EQ(RunVorlaneBinary(bbs.run).exit_code, 0);
  const std::map<std::string, std::string> backups = HiddenFiles(bbs.dir);
  ASSERT_FALSE(backups.empty());
  std::filesystem::remove(bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.DAT"));
  bbs.run.binary = testing::CopyBuiltProgram(VORLANE_FAULTY_BINARY, bbs.dir.path(), "vorlane_faulty");
  bbs.run.env["VORLANE_FAULT"] = "create:1:5";  // YAPPLBL.NEW, right after the label file is put back
  const auto failed = RunVorlaneBinary(bbs.run);
  ASSERT_EQ(failed.exit_code, 5) << failed.err;
  ASSERT_TRUE(bbs.File("YAPPLBL.DAT") == bbs.original);
  std::ofstream(bbs.dir.Path("c/FBB/SYSTEM/YAPPLBL.DAT"), std::ios::binary | std::ios::app)
      << Label("A:\\NEW.ZIP", 6);  // FBB's append
  EXPECT_TRUE(bbs.File("YAPPLBL.OLD") == bbs.original);
  EXPECT_EQ(HiddenFiles(bbs.dir), backups);
}

// Every entry below the label folder, hidden ones and their contents'
// names included.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.insert(std::filesystem::relative(entry.path(), folder).string());
  }
  return names;
}

// A label file of the 64-bit Linux FBB (records built from its Rlabel
// layout, see wide_labels.h) in a classic installation: a run and --check
// both refuse it with the same lines and exit code, and nothing in the
// label folder changes.
TEST(LabelsEndToEnd, AFileOfTheLinuxFbbsWideRecordsIsRefusedByARunAndByCheck) {
  Installation bbs;
  std::string wide;
  for (const char* name : {"ZOO.ZIP", "ARC.ZIP", "GONE.ZIP", "MID.ZIP", "BIG.ZIP"}) {
    wide += testing::WideLabel(std::string("A:\\") + name, "A label", 100, 1700000000);
  }
  bbs.dir.WriteFile("c/FBB/SYSTEM/YAPPLBL.DAT", wide);
  const std::set<std::string> before = Entries(bbs.dir.Path("c/FBB/SYSTEM"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
    SCOPED_TRACE(args.empty() ? "run" : "check");
    bbs.run.args = args;
    const auto result = RunVorlaneBinary(bbs.run);
    EXPECT_EQ(result.exit_code, 79);
    EXPECT_NE(result.err.find(std::string(kSquare) +
                              " YAPPLBL.DAT holds 168-byte records: it comes from the 64-bit Linux FBB.\n" + kSquare +
                              " VORLANE left it as it is: run it with --fbb-conf and that FBB's fbb.conf.\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("its records are 168 bytes, as the 64-bit Linux FBB writes them"), std::string::npos)
        << result.err;
    EXPECT_TRUE(bbs.File("YAPPLBL.DAT") == wide);
    EXPECT_EQ(Entries(bbs.dir.Path("c/FBB/SYSTEM")), before);
  }
}

}  // namespace
}  // namespace vorlane
