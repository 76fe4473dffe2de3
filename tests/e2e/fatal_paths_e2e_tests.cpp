// Every way a run can end early, end to end, with no display: the exit code,
// the whole of standard error (the program's own lines, the report and the
// line that says what was being done to which file and why), nothing on
// standard output, and
// the label files and the list as each stop leaves them: untouched before
// the sort has replaced anything, rotated after it (the label file is there
// at every moment), the list only where it was made whole. Real conditions
// where a sysop could meet them (a missing or short file, a bad list path,
// a read-only YAPPLBL.OLD, a log that
// cannot be made); a DOS fault from the test build where only a failing disk
// would do it, the faulted operation found in a trace of the same run.
// Ctrl-Break (code 255) is in break_e2e_tests.cpp.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>

#include "support/built_program.h"
#include "support/installation.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;

const std::string kSquare = "\xE2\x96\xA0";
const std::string kReport1 = "\nRun-Time Error 1: Invalid function number.\n";

const std::vector<LabelSpec> kOriginal = {{"A:\\ZOO.TXT", "Zoo"},
                                          {"A:\\ARC.TXT", "Arc"},
                                          {"A:\\GONE.TXT", "Gone long ago"},
                                          {"A:\\MID.TXT", "Mid"},
                                          {"A:\\BIG.TXT", "Big"}};
const std::vector<LabelSpec> kSorted = {
    {"A:\\ARC.TXT", "Arc", 1}, {"A:\\BIG.TXT", "Big", 2}, {"A:\\MID.TXT", "Mid", 3}, {"A:\\ZOO.TXT", "Zoo", 4}};
const std::string kPrevious = "the labels of the run before";

const std::string kNotFound = "No such file or directory";

// What a stop leaves of the label files and the list.
enum class Dat { AsBefore, Sorted, SortedAndNew, Absent };
enum class New { Absent, Sorted };
enum class Old { Absent, DatBefore, Previous };
enum class List { Absent, Present };

// A DOS operation to fail: the of_subject-th of its kind on the subject, or
// for the debug log the open of the call whose text begins with log_call.
struct Fault {
  const char* kind = "";
  const char* subject = "";
  size_t of_subject = 1;
  const char* log_call = "";
};

struct FatalPath {
  const char* name;
  void (*change)(Installation&);  // what differs from the sound installation
  bool debug;
  Fault fault;
  int code;
  std::string err;      // the program's lines and the report
  std::string failure;  // the last line: "vorlane: ..." with @ for the installation's folder; "" none
  Dat dat;
  New fresh;
  Old old;
  List list;
  std::string log_line = "";                // a line the debug log holds afterwards
  std::vector<LabelSpec> sorted = kSorted;  // the labels the sort keeps
};

void PrintTo(const FatalPath& path, std::ostream* out) { *out << path.name; }

// A sound installation: four labels of existing files and one stale, a
// file without a label, the list inside the listed directory, a footer.
void Sound(Installation& bbs) {
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.File("c/FBB/FOOTER.TXT", "73 de PA3SYS\r\n");
  bbs.Labels("c/FBB/SYSTEM", kOriginal);
  for (const char* name : {"ZOO.TXT", "ARC.TXT", "MID.TXT", "BIG.TXT", "NEW.XYZ"}) {
    bbs.File(std::string("c/YAPP/") + name, name);
  }
}

std::optional<std::string> Read(const Installation& bbs, const std::string& relative) {
  if (!bbs.dir().Exists(relative)) return std::nullopt;
  return bbs.dir().ReadFile(relative);
}

class FatalPathTest : public ::testing::TestWithParam<FatalPath> {
 protected:
  // The test build beside the installation when the run logs or is
  // faulted, so that its VORLANE.LOG is this test's alone; the program
  // itself otherwise.
  testing::BinaryResult Run(const Installation& bbs, const FatalPath& path,
                            std::vector<std::pair<std::string, std::string>> env) {
    std::string binary = VORLANE_BINARY;
    if (path.debug || *path.fault.kind != '\0') {
      binary = bbs.Host("vorlane_faulty");
      if (!bbs.dir().Exists("vorlane_faulty"))
        testing::CopyBuiltProgram(VORLANE_FAULTY_BINARY, bbs.dir().path(), "vorlane_faulty");
    }
    return bbs.Run(path.debug ? std::vector<std::string>{"DEBUG"} : std::vector<std::string>{}, binary, env);
  }

  // The fault as a VORLANE_FAULT spec, from a traced run of the same
  // installation; "" when the run makes no such operation.
  std::string FaultSpec(const FatalPath& path) {
    Installation traced;
    Sound(traced);
    path.change(traced);
    Run(traced, path, {{"VORLANE_FAULT_TRACE", traced.Host("trace")}});
    const auto log = Read(traced, "VORLANE.LOG");
    for (const testing::TracedOperation& operation :
         testing::ParseTrace(traced.dir().ReadFile("trace"), log.value_or(""))) {
      const Fault& fault = path.fault;
      if (operation.kind != fault.kind || operation.subject != fault.subject) continue;
      if (*fault.log_call != '\0' ? operation.log_call.starts_with(fault.log_call)
                                  : operation.of_subject == fault.of_subject) {
        return testing::FaultSpec(operation);
      }
    }
    return "";
  }
};

TEST_P(FatalPathTest, EndsWithItsCodeAndLinesAndLeavesTheFilesAsTheyMustBe) {
  const FatalPath& path = GetParam();
  std::vector<std::pair<std::string, std::string>> env;
  if (*path.fault.kind != '\0') {
    const std::string spec = FaultSpec(path);
    ASSERT_FALSE(spec.empty()) << "the run makes no such operation";
    env.emplace_back("VORLANE_FAULT", spec);
  }
  Installation bbs;
  Sound(bbs);
  path.change(bbs);
  const auto dat_before = Read(bbs, "c/FBB/SYSTEM/YAPPLBL.DAT");
  const auto result = Run(bbs, path, env);
  EXPECT_EQ(result.exit_code, path.code);
  std::string failure = path.failure;
  for (size_t at; (at = failure.find('@')) != std::string::npos;) failure.replace(at, 1, bbs.dir().path());
  EXPECT_EQ(result.err, path.err + failure + (failure.empty() ? "" : "\n"));
  EXPECT_EQ(result.out, "");

  const auto dat = Read(bbs, "c/FBB/SYSTEM/YAPPLBL.DAT");
  switch (path.dat) {
    case Dat::AsBefore:
      EXPECT_TRUE(dat == dat_before) << "untouched";
      break;
    case Dat::Sorted:
      EXPECT_TRUE(dat == testing::LabelFileBytes(path.sorted)) << "sorted, nothing appended";
      break;
    case Dat::SortedAndNew: {
      const std::string sorted = testing::LabelFileBytes(path.sorted);
      ASSERT_TRUE(dat.has_value());
      EXPECT_TRUE(dat->starts_with(sorted) && dat->size() > sorted.size()) << "sorted, new labels after";
      break;
    }
    case Dat::Absent:
      EXPECT_EQ(dat, std::nullopt);
      break;
  }
  const auto fresh = Read(bbs, "c/FBB/SYSTEM/YAPPLBL.NEW");
  switch (path.fresh) {
    case New::Absent:
      EXPECT_EQ(fresh, std::nullopt);
      break;
    case New::Sorted:
      EXPECT_TRUE(fresh == testing::LabelFileBytes(path.sorted));
      break;
  }
  const auto old = Read(bbs, "c/FBB/SYSTEM/YAPPLBL.OLD");
  switch (path.old) {
    case Old::Absent:
      EXPECT_EQ(old, std::nullopt);
      break;
    case Old::DatBefore:
      EXPECT_TRUE(old == dat_before);
      break;
    case Old::Previous:
      EXPECT_EQ(old, kPrevious);
      break;
  }
  EXPECT_EQ(bbs.dir().Exists("c/YAPP/ALLFILES.TXT"), path.list == List::Present);
  if (!path.log_line.empty()) {
    EXPECT_NE(bbs.dir().ReadFile("VORLANE.LOG").find("\r\n" + path.log_line + "\r\n"), std::string::npos)
        << path.log_line;
  }
}

void Unchanged(Installation&) {}

INSTANTIATE_TEST_SUITE_P(
    EveryStop, FatalPathTest,
    ::testing::Values(
        // The configuration: nothing is touched.
        FatalPath{"NoConfig",
                  [](Installation& bbs) { std::filesystem::remove(bbs.Host("c/FBB/VORLANE.CFG")); },
                  false,
                  {},
                  1,
                  "\n" + kSquare + " VORLANE.CFG not found!\n\n" + kReport1,
                  "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (@/c/FBB/VORLANE.CFG): " + kNotFound,
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        FatalPath{"InvalidConfig",
                  [](Installation& bbs) { bbs.dir().WriteFile("c/FBB/VORLANE.CFG", "C:\\A.TXT\r\nC:\\B.TXT\r\n"); },
                  false,
                  {},
                  1,
                  "There seems to be an error in VORLANE.CFG!\n" + kReport1,
                  "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (@/c/FBB/VORLANE.CFG): it holds 2 of the 4 "
                  "value lines",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        // No terminal can answer the key prompt: it is not printed, nothing waits.
        FatalPath{"NoInitSrv",
                  [](Installation& bbs) { std::filesystem::remove(bbs.Host("c/FBB/INIT.SRV")); },
                  false,
                  {},
                  1,
                  "INIT.SRV not found\n" + kReport1,
                  "vorlane: reading FBB's configuration: C:\\FBB\\INIT.SRV (@/c/FBB/INIT.SRV): " + kNotFound,
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        FatalPath{"InitSrvUnreadable",
                  Unchanged,
                  false,
                  {"read", "C:\\FBB\\INIT.SRV"},
                  100,
                  "\nRun-Time Error 100: Disk read error.\n",
                  "vorlane: reading: C:\\FBB\\INIT.SRV (@/c/FBB/INIT.SRV): the file ends before what was to be read",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        // The debug log: made empty at the start, a line appended later.
        FatalPath{"LogCannotBeMade",
                  [](Installation& bbs) { bbs.Folder("VORLANE.LOG"); },
                  true,
                  {},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: creating: VORLANE.LOG (@/VORLANE.LOG): Is a directory",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        FatalPath{"LogLineCannotBeAppended",
                  Unchanged,
                  true,
                  {"open", "VORLANE.LOG", 1, "Drives in INIT.SRV are: "},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: opening: VORLANE.LOG (@/VORLANE.LOG): Permission denied",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        // The sort: before it replaces anything, the label file is untouched.
        FatalPath{
            "NoLabelFile",
            [](Installation& bbs) { std::filesystem::remove(bbs.Host("c/FBB/SYSTEM/YAPPLBL.DAT")); },
            false,
            {},
            1,
            "\n" + kSquare + " YAPPLBL.DAT not found\n" + kReport1,
            "vorlane: reading the label file: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (@/c/FBB/SYSTEM/YAPPLBL.DAT): " + kNotFound,
            Dat::Absent,
            New::Absent,
            Old::Absent,
            List::Absent},
        FatalPath{"ThreeLabels",
                  [](Installation& bbs) {
                    bbs.Labels("c/FBB/SYSTEM", {kOriginal[0], kOriginal[1], kOriginal[3]});
                  },
                  true,
                  {},
                  1,
                  "\n" + kSquare + " YAPPLBL.DAT contains not enough information!\n" + kSquare +
                      " VORLANE aborted. :-(\n" + kReport1,
                  "vorlane: reading the label file: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (@/c/FBB/SYSTEM/YAPPLBL.DAT): it "
                  "holds 3 labels, at least 4 are needed",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent,
                  "Not enough information in YAPPLBL.DAT left. Needs at least 4 labels!"},
        FatalPath{"NewLabelFileCannotBeMade",
                  Unchanged,
                  false,
                  {"create", "C:\\FBB\\SYSTEM\\YAPPLBL.NEW"},
                  150,
                  "\nRun-Time Error 150: Disk is write-protected.\n",
                  "vorlane: creating: C:\\FBB\\SYSTEM\\YAPPLBL.NEW (@/c/FBB/SYSTEM/YAPPLBL.NEW): Read-only file system",
                  Dat::AsBefore,
                  New::Absent,
                  Old::Absent,
                  List::Absent},
        // A read-only YAPPLBL.OLD cannot be deleted; the first rename then
        // finds it in the way.
        FatalPath{"OldLabelFileReadOnly",
                  [](Installation& bbs) {
                    bbs.dir().WriteFile("c/FBB/SYSTEM/YAPPLBL.OLD", kPrevious);
                    chmod(bbs.Host("c/FBB/SYSTEM/YAPPLBL.OLD").c_str(), 0444);
                  },
                  false,
                  {},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: renaming: C:\\FBB\\SYSTEM\\YAPPLBL.DAT -> C:\\FBB\\SYSTEM\\YAPPLBL.OLD "
                  "(@/c/FBB/SYSTEM/YAPPLBL.DAT -> @/c/FBB/SYSTEM/YAPPLBL.OLD): File exists",
                  Dat::AsBefore,
                  New::Sorted,
                  Old::Previous,
                  List::Absent},
        FatalPath{"FirstRenameFails",
                  Unchanged,
                  false,
                  {"rename", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT -> C:\\FBB\\SYSTEM\\YAPPLBL.OLD"},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: renaming: C:\\FBB\\SYSTEM\\YAPPLBL.DAT -> C:\\FBB\\SYSTEM\\YAPPLBL.OLD "
                  "(@/c/FBB/SYSTEM/YAPPLBL.DAT -> @/c/FBB/SYSTEM/YAPPLBL.OLD): Permission denied",
                  Dat::AsBefore,
                  New::Sorted,
                  Old::Absent,
                  List::Absent},
        // The rename over the label file: it is never missing.
        FatalPath{"SecondRenameFails",
                  Unchanged,
                  false,
                  {"rename", "C:\\FBB\\SYSTEM\\YAPPLBL.NEW -> C:\\FBB\\SYSTEM\\YAPPLBL.DAT"},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: renaming: C:\\FBB\\SYSTEM\\YAPPLBL.NEW -> C:\\FBB\\SYSTEM\\YAPPLBL.DAT "
                  "(@/c/FBB/SYSTEM/YAPPLBL.NEW -> @/c/FBB/SYSTEM/YAPPLBL.DAT): Permission denied",
                  Dat::AsBefore,
                  New::Sorted,
                  Old::DatBefore,
                  List::Absent},
        // The listing pass: the labels are rotated by now. The list is
        // written beside its place and put there only when it is whole, so
        // a stop during the pass leaves none (the installation has none
        // before).
        FatalPath{"TooFewLabelsLeftAfterTheSort",
                  [](Installation& bbs) {
                    bbs.Labels("c/FBB/SYSTEM", {kOriginal[0], kOriginal[1], kOriginal[2], {"A:\\LOST.TXT", "Lost"}});
                  },
                  false,
                  {},
                  1,
                  "\n" + kSquare + " YAPPLBL.DAT contains not enough information!\n" + kSquare +
                      " VORLANE aborted. :-(\n" + kReport1,
                  "vorlane: reading the label file: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (@/c/FBB/SYSTEM/YAPPLBL.DAT): it "
                  "holds 2 labels, at least 4 are needed",
                  Dat::Sorted,
                  New::Absent,
                  Old::DatBefore,
                  List::Absent,
                  "",
                  {{"A:\\ARC.TXT", "Arc", 1}, {"A:\\ZOO.TXT", "Zoo", 2}}},
        FatalPath{
            "ListCannotBeMade",
            [](Installation& bbs) {
              bbs.Config("C:\\NOWHERE\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
            },
            true,
            {},
            1,
            "Error nr.3 creating file-list\n" + kSquare + " Please edit allfiles path in VORLANE.CFG.\n" + kReport1,
            "vorlane: creating the file list: C:\\NOWHERE\\ALLFILES.TXT (@/c/NOWHERE/ALLFILES.TXT): " + kNotFound,
            Dat::Sorted,
            New::Absent,
            Old::DatBefore,
            List::Absent,
            "Unable to open C:\\NOWHERE\\ALLFILES.TXT for output. Check your VORLANE.CFG..."},
        FatalPath{"LabelFileCannotBeReopened",
                  Unchanged,
                  false,
                  {"open", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT", 3},
                  5,
                  "\nRun-Time Error 5: File access denied.\n",
                  "vorlane: opening: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (@/c/FBB/SYSTEM/YAPPLBL.DAT): Permission denied",
                  Dat::Sorted,
                  New::Absent,
                  Old::DatBefore,
                  List::Absent},
        FatalPath{"DirectoryLogLineFails",
                  Unchanged,
                  true,
                  {"open", "VORLANE.LOG", 1, "Processing directory: C:\\YAPP"},
                  5,
                  "List-Error nr.5 changing to C:\\YAPP\n" + kSquare +
                      " Cannot find directory of FBB user. Check your userdirectorys\n" + kSquare +
                      " Maybe CD-ROM not on line\n\nRun-Time Error 5: File access denied.\n",
                  "vorlane: opening: VORLANE.LOG (@/VORLANE.LOG): Permission denied",
                  Dat::Sorted,
                  New::Absent,
                  Old::DatBefore,
                  List::Absent,
                  "Directory C:\\YAPP does NOT exist???"},
        FatalPath{
            "NewLabelCannotBeWritten",
            Unchanged,
            false,
            {"write", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT"},
            101,
            "\nRun-Time Error 101: Disk write error.\n",
            "vorlane: writing: C:\\FBB\\SYSTEM\\YAPPLBL.DAT (@/c/FBB/SYSTEM/YAPPLBL.DAT): No space left on device",
            Dat::Sorted,
            New::Absent,
            Old::DatBefore,
            List::Absent},
        FatalPath{"ListCannotBeWritten",
                  Unchanged,
                  false,
                  {"write", "C:\\YAPP\\ALLFILES.TXT"},
                  101,
                  "\nRun-Time Error 101: Disk write error.\n",
                  "vorlane: writing: C:\\YAPP\\ALLFILES.TXT (@/c/YAPP/ALLFILES.TXT): No space left on device",
                  Dat::SortedAndNew,
                  New::Absent,
                  Old::DatBefore,
                  List::Absent},
        FatalPath{"OwnSizeCannotBePatched",
                  Unchanged,
                  false,
                  {"search", "C:\\YAPP\\ALLFILES.TXT"},
                  152,
                  "\nRun-Time Error 152: Drive not ready.\n",
                  "vorlane: searching: C:\\YAPP\\ALLFILES.TXT (@/c/YAPP/ALLFILES.TXT): No medium found",
                  Dat::SortedAndNew,
                  New::Absent,
                  Old::DatBefore,
                  List::Absent}),
    [](const ::testing::TestParamInfo<FatalPath>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane
