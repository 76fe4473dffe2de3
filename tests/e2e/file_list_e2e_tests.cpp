// Whole runs of the binary on small installations, with no display: the list
// compared byte for byte with an expected list written by hand from the
// list's layout (tests/e2e/fixtures, UTF-8 there for reading, CP437 with CR LF
// here), and the label file record by record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/cp437.h"
#include "support/installation.h"

namespace vorlane {
namespace {

using testing::ExpectedList;
using testing::Installation;
using testing::LabelsOf;
using testing::LabelSpec;
using testing::MaskList;

// The list as run, with what differs from day to day masked: the creation
// time, free space, and the list's own line (its date is today's; its size
// is checked on its own).
std::string Masked(const std::string& list) {
  return std::regex_replace(MaskList(list), std::regex(" ALLFILES\\.TXT +([0-9]+) [0-9-]{10} "),
                            " ALLFILES.TXT <own-size> <own date> ");
}
std::string MaskedExpected(std::string expected) {
  expected = std::regex_replace(expected, std::regex(" ALLFILES\\.TXT +<own> <own date> "),
                                " ALLFILES.TXT <own-size> <own date> ");
  return std::regex_replace(expected, std::regex(" ALLFILES\\.TXT +0 <own date> "),
                            " ALLFILES.TXT <own-size> <own date> ");
}

// The size shown on the list's own line.
std::string OwnLineSize(const std::string& list) {
  std::smatch m;
  if (!std::regex_search(list, m, std::regex(" ALLFILES\\.TXT +([0-9]+) "))) return "";
  return m[1];
}

std::vector<std::pair<std::string, std::string>> PathsAndTexts(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const LabelSpec& label : LabelsOf(bytes)) out.emplace_back(label.path, label.text);
  return out;
}

std::vector<int32_t> Numbers(const std::string& bytes) {
  std::vector<int32_t> out;
  for (const LabelSpec& label : LabelsOf(bytes)) out.push_back(label.number);
  return out;
}

TEST(FileListEndToEnd, TwoYappDrivesWithLabelledAndUnlabelledDirectories) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\,D:\\", "PA3SYS");
  bbs.Config("C:\\FBB\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.File("c/FBB/FOOTER.TXT", "73 de PA3SYS\r\n");
  bbs.Labels("c/FBB/SYSTEM", {{"B:\\GAMES\\DOOM.ZIP", "Doom shareware episode 1"},
                              {"A:\\UTIL", "Utilities for the BBS"},
                              {"A:\\OLD.TXT", "gone long ago"},
                              {"A:\\UTIL\\PKZ204G.EXE", "PKZIP 2.04g"},
                              {"B:\\GAMES", "Games"}});
  bbs.File("c/FBB/YAPP/README.TXT", "Read me\r\n");
  bbs.File("c/FBB/YAPP/UTIL/PKZ204G.EXE", std::string(1234, 'z'));
  bbs.File("c/FBB/YAPP/UTIL/NOTES.XYZ", "", 1996, 3, 5);
  bbs.Folder("c/FBB/YAPP/EMPTY");
  bbs.File("d/GAMES/DOOM.ZIP", std::string(2000, 'd'));
  bbs.File("d/GAMES/DEMO.EXE", std::string(10, 'e'));
  bbs.File("d/MISC/HELLO.C", std::string(20, 'c'));

  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string list = bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT");
  EXPECT_EQ(Masked(list), MaskedExpected(ExpectedList("two_drives")));
  // The list lies in a listed directory: its own line shows its final size.
  EXPECT_EQ(OwnLineSize(list), std::to_string(list.size()));

  // Sorted, the missing file's label dropped, renumbered, and the five files
  // without a label appended in listing order with the next numbers.
  const std::string labels = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  EXPECT_EQ(PathsAndTexts(labels),
            (std::vector<std::pair<std::string, std::string>>{{"A:\\UTIL", "Utilities for the BBS"},
                                                              {"A:\\UTIL\\PKZ204G.EXE", "PKZIP 2.04g"},
                                                              {"B:\\GAMES", "Games"},
                                                              {"B:\\GAMES\\DOOM.ZIP", "Doom shareware episode 1"},
                                                              {"A:\\ALLFILES.TXT", "Normal ASCII text file."},
                                                              {"A:\\README.TXT", "Normal ASCII text file."},
                                                              {"A:\\UTIL\\NOTES.XYZ", "No description"},
                                                              {"B:\\GAMES\\DEMO.EXE", "Executable file"},
                                                              {"B:\\MISC\\HELLO.C", "C language source"}}));
  EXPECT_EQ(Numbers(labels), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.OLD").size(), 5 * 160u);
}

// C:\FBB\YAPP lies inside both YAPP items, so its head takes the last
// match's letter (and its files are looked up under it); a YAPP drive that
// does not exist gives an empty block with free space -1; the list's name
// in lower case is never found on its own line, so its size stays 0; no
// footer file gives the fixed footer; "N" writes no new label.
TEST(FileListEndToEnd, LastMatchMissingDriveLowerCaseListAndFixedFooter) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\,C:\\FBB\\YAPPX\\,E:\\", "PA3SYS");
  bbs.Config("c:\\fbb\\yapp\\allfiles.txt", "C:\\FBB\\NOFOOTER.TXT", "No description", "N");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\A.TXT", "Label of A"},
                              {"A:\\B.TXT", "Label of B"},
                              {"B:\\C.TXT", "Label of C"},
                              {"B:\\D.TXT", "Label of D"}});
  for (const char* file : {"c/FBB/YAPP/A.TXT", "c/FBB/YAPP/B.TXT", "c/FBB/YAPPX/C.TXT", "c/FBB/YAPPX/D.TXT"}) {
    bbs.File(file, "x");
  }
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string list = bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT");
  EXPECT_EQ(Masked(list), MaskedExpected(ExpectedList("last_match")));
  EXPECT_EQ(OwnLineSize(list), "0");
  EXPECT_EQ(LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT")).size(), 4u);
}

// A list outside every listed directory is left as written; an empty footer
// adds nothing.
TEST(FileListEndToEnd, ListOutsideTheListedDirectoriesAndAnEmptyFooter) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.File("c/FBB/FOOTER.TXT", "");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\A.TXT", "Label of A"},
                              {"A:\\B.TXT", "Label of B"},
                              {"A:\\C.TXT", "Label of C"},
                              {"A:\\D.TXT", "Label of D"}});
  for (const char* file : {"c/YAPP/A.TXT", "c/YAPP/B.TXT", "c/YAPP/C.TXT", "c/YAPP/D.TXT"}) bbs.File(file, "x");
  bbs.File("c/YAPP/UNKNOWN.XYZ", "abc");
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(MaskList(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT")), ExpectedList("outside"));
  EXPECT_EQ(LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT")).back().path, "A:\\UNKNOWN.XYZ");
}

// A list that meets a full disk ends the run with the disk write error and
// its report, and the host's own reason for the list's file; yesterday's
// list stays as it was, and the labels are whole.
TEST(FileListEndToEnd, AFullDiskUnderTheListEndsTheRunWithDiskWriteError) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "N");
  std::vector<LabelSpec> labels;
  for (int i = 0; i < 4; ++i) labels.push_back({"A:\\F" + std::to_string(i) + ".TXT", "label"});
  bbs.Labels("c/FBB/SYSTEM", labels);
  for (int i = 0; i < 300; ++i) bbs.File("c/YAPP/F" + std::to_string(i) + ".TXT", "x");
  const std::string yesterday = "yesterday's list, whole\r\n";
  bbs.File("c/FBB/ALLFILES.TXT", yesterday);
  // Room for the label files (640 bytes), not for a list of 300 lines.
  const auto result = bbs.Run({}, VORLANE_BINARY, {}, 8192);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_EQ(result.signal, 0) << "a file-size limit is a failed write, not a kill";
  EXPECT_EQ(result.err, "\nRun-Time Error 101: Disk write error.\nvorlane: writing: C:\\FBB\\ALLFILES.TXT (" +
                            bbs.Host("c/FBB/ALLFILES.TXT") + "): File too large\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT"), yesterday);
  EXPECT_EQ(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT").size(), 4 * 160u);
  EXPECT_EQ(LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT")).size(), 4u);
  // Nothing of the new list is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(bbs.Host("c/FBB"))) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// An INIT.SRV that ends before its 8th value line leaves the YAPP list a lone
// comma: one root entry with empty paths, whose scan searches \*.* on the
// current drive. Started outside every mapped drive, that is an unnamed
// drive at the start folder: the list shows that folder and its folders,
// never the host's root.
TEST(FileListEndToEnd, AnEmptyYappListSeesOnlyTheStartFolder) {
  testing::TempDir start;
  start.WriteFile("VORLANE.CFG", "ALLFILES.TXT\r\nFOOTER.TXT\r\nNo description\r\nN\r\n");
  start.WriteFile("INIT.SRV", "PI8ZEB\r\n2\r\n3\r\n4\r\nSYSTEM\r\n");
  start.WriteFile("SYSTEM/YAPPLBL.DAT", testing::LabelFileBytes({{"A:\\ONLY\\A.TXT", "Label of A"},
                                                                 {"A:\\ONLY\\B.TXT", "Label of B"},
                                                                 {"A:\\SUB\\C.TXT", "Label of C"},
                                                                 {"A:\\SUB\\D.TXT", "Label of D"}}));
  for (const char* file : {"ONLY/A.TXT", "ONLY/B.TXT", "SUB/C.TXT", "SUB/D.TXT"}) start.WriteFile(file, "x");
  testing::BinaryRun run;
  run.cwd = start.path();
  run.env = {{"TZ", "UTC"}};  // no drive mapped, FBB unset
  const auto result = testing::RunVorlaneBinary(run);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string list = start.ReadFile("ALLFILES.TXT");
  std::vector<std::string> heads;
  const std::regex head("Directory: (\\S*) ");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), head); it != std::sregex_iterator(); ++it) {
    heads.push_back((*it)[1]);
  }
  EXPECT_EQ(heads, (std::vector<std::string>{"", "\\ONLY", "\\SUB", "\\SYSTEM"})) << list;
  // With no YAPP item a file's name keeps no drive letter, so no label
  // matches it; the files are listed all the same.
  EXPECT_NE(list.find("        A.TXT         1 "), std::string::npos);
  EXPECT_NE(list.find("        C.TXT         1 "), std::string::npos);
}

}  // namespace
}  // namespace vorlane
