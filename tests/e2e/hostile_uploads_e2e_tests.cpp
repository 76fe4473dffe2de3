// What an uploader or a label can do to a run, through the real binary: an
// archive member's name or a GIF's bytes never put a line end or an escape
// into the list or the labels; a label's CR, LF or ESC never forge lines of
// the list; a label never publishes the folder a cron job starts in; and a
// label folder that cannot be written is said to be one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "describe/archive_builders.h"
#include "describe/control_bytes.h"
#include "support/installation.h"

namespace vorlane {
namespace {

using namespace std::string_literals;
using testing::BinaryRun;
using testing::BuildZip;
using testing::Installation;
using testing::LabelsOf;
using testing::LabelSpec;
using testing::RunVorlaneBinary;

const std::string kSquare = "\xE2\x96\xA0";

size_t Occurrences(const std::string& text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

// The list's lines. Every CR is the start of a CR LF and every LF its end.
std::vector<std::string> ListLines(const std::string& list) {
  EXPECT_EQ(Occurrences(list, "\r"), Occurrences(list, "\r\n"));
  EXPECT_EQ(Occurrences(list, "\n"), Occurrences(list, "\r\n"));
  std::vector<std::string> lines;
  for (size_t start = 0; start < list.size();) {
    const size_t end = list.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the list ends inside a line";
      break;
    }
    lines.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A number the list's totals show ("   Files      : 7").
int Total(const std::string& list, const std::string& name) {
  std::smatch m;
  const std::string text = list;
  if (!std::regex_search(text, m, std::regex("\r\n   " + name + " *: ([0-9]+)\r\n"))) return -1;
  return std::stoi(m[1]);
}

// What the list's writers put down for this many directories and files,
// with the fixed footer: the header's 5 lines, 9 per directory besides its
// files, 6 of totals, the trailer's 3 and the footer's 3.
size_t LinesFor(int directories, int files) { return 17 + 9 * static_cast<size_t>(directories + 0) + files; }

bool HoldsControlBytes(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControlByte); }

// A BBS with two YAPP drives, C:\FBB\YAPP\ and D:\, and four labelled files.
class HostileBbs : public Installation {
 public:
  explicit HostileBbs(std::string_view new_labels = "Y") {
    InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\,D:\\", "PA3SYS");
    Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", new_labels);
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) File(std::string("c/FBB/YAPP/") + name, "text");
  }
  void Labels(const std::vector<LabelSpec>& labels) const { Installation::Labels("c/FBB/SYSTEM", labels); }
  std::string List() const { return dir().ReadFile("c/FBB/ALLFILES.TXT"); }
  std::string LabelFile() const { return dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"); }
};

const std::vector<LabelSpec> kFourLabels = {
    {"A:\\A.TXT", "File A"}, {"A:\\B.TXT", "File B"}, {"A:\\C.TXT", "File C"}, {"A:\\D.TXT", "File D"}};

TEST(HostileUploadsEndToEnd, CraftedArchivesAndAGifGiveCleanDescriptionsOneLineEach) {
  HostileBbs bbs;
  bbs.Labels(kFourLabels);
  bbs.File("c/FBB/YAPP/UPLOAD/FORGED.ZIP", BuildZip({{"\r\n  FREE.ZIP  1 01-01-2026 .DOC", "x"}}));
  bbs.File("c/FBB/YAPP/UPLOAD/TITLE.ZIP", BuildZip({{"\x1B]0;owned\x07\x1B[2J.DOC", "x"}}));
  bbs.File("c/FBB/YAPP/UPLOAD/RESET.GIF",
           "GIF\x1B"
           "c\r\x80\x02\xE0\x01\xF7" +
               std::string(20, '\0'));
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;

  const struct {
    const char* name;
    std::string description;
  } uploads[] = {
      {"FORGED.ZIP", "The file     FREE.ZIP  1 01-01-2026 .DOC"},
      {"TITLE.ZIP", "The file  ]0;owned  [2J.DOC is included!"},
      {"RESET.GIF", "CompuServe GIF c ,  640*480*256"},
  };
  const std::string list = bbs.List();
  const std::vector<std::string> lines = ListLines(list);
  for (const std::string& line : lines) EXPECT_FALSE(HoldsControlBytes(line)) << line;
  EXPECT_EQ(lines.size(), LinesFor(Total(list, "Directories"), Total(list, "Files")));
  // The upload folder's block: its head, one line per file, its totals.
  const auto head = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.find("A:\\UPLOAD ") != std::string::npos; });
  ASSERT_NE(head, lines.end());
  const std::vector<std::string> block(head + 4, head + 4 + 3);
  EXPECT_EQ(*(head + 4 + 3), " " + std::string(77, '\xC4'));
  const std::string names[] = {"FORGED.ZIP", "RESET.GIF", "TITLE.ZIP"};  // in DOS's order
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(block[i].substr(1, 12), std::string(12 - names[i].size(), ' ') + names[i]) << block[i];
  }
  for (const auto& upload : uploads) {
    EXPECT_EQ(Occurrences(list, " " + upload.description + "\r\n"), 1u) << upload.name;
  }

  // The new labels hold the same cleaned texts.
  std::vector<LabelSpec> made;
  for (const LabelSpec& label : LabelsOf(bbs.LabelFile())) {
    if (label.path.starts_with("A:\\UPLOAD\\")) made.push_back(label);
  }
  ASSERT_EQ(made.size(), 3u);
  for (const auto& upload : uploads) {
    const auto label = std::find_if(made.begin(), made.end(), [&](const LabelSpec& l) {
      return l.path == std::string("A:\\UPLOAD\\") + upload.name;
    });
    ASSERT_NE(label, made.end()) << upload.name;
    EXPECT_EQ(label->text, upload.description) << upload.name;
    EXPECT_FALSE(HoldsControlBytes(label->text)) << upload.name;
  }
}

// Labels already in the file keep their bytes, but the list is not theirs
// to break: texts and paths with CR, LF, ESC and BEL, a directory label
// among them (a path's second and third characters are never looked at, so
// "A\r\nUTIL" is the folder UTIL); each is a blank in the list.
TEST(HostileUploadsEndToEnd, LabelsWithLineEndsAndEscapesGiveOneLinePerEntry) {
  HostileBbs bbs("N");
  bbs.File("c/FBB/YAPP/UTIL/P.EXE", "MZ");
  const std::vector<LabelSpec> labels = {
      {"A:\\A.TXT", "Line one\r\nLine two"},
      {"A:\\B.TXT", "\x1B[2J\x1B]0;x\x07"},
      {"A:\\C.TXT", "\r"},
      {"A:\\D.TXT", "\n\n\n"},
      {"A\r\nUTIL", "Utilities\r\n\x1B[31m"},
      {"A\r\nUTIL\\P.EXE", "prog\r\n\r\n  fake 1 01-01-2026 line"},
  };
  bbs.Labels(labels);
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;

  const std::string list = bbs.List();
  const std::vector<std::string> lines = ListLines(list);
  EXPECT_EQ(Total(list, "Files"), 5);
  EXPECT_EQ(lines.size(), LinesFor(Total(list, "Directories"), Total(list, "Files")));
  for (const std::string& line : lines) EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
  for (const std::string& shown :
       {" Line one  Line two\r\n"s, "  [2J ]0;x \r\n"s, " prog      fake 1 01-01-2026 line\r\n"s,
        "Directory: A  UTIL "s, "DirLabel : Utilities   [31m"s}) {
    EXPECT_NE(list.find(shown), std::string::npos) << shown;
  }
  // The label file holds them as they were.
  std::vector<std::string> texts;
  for (const LabelSpec& label : LabelsOf(bbs.LabelFile())) texts.push_back(label.text);
  for (const LabelSpec& label : labels) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label.text), texts.end()) << label.text;
  }
}

// A cron job: nothing in its environment but HOME and PATH (and the
// drives and FBB from the crontab line), started in $HOME, which holds the
// BBS's drives and a folder the sysop keeps to himself. A label with a
// letter beyond the two YAPP drives names a path without a drive letter:
// it lies on FBB's drive C:, where there is no such folder, and nothing of
// $HOME is listed or labelled.
TEST(HostileUploadsEndToEnd, UnderCronALabelPublishesNothingOfHome) {
  HostileBbs bbs;
  bbs.File("redteam/SECRET/PASSWD.ZIP", BuildZip({{"README.TXT", "root:x:0:0"}}));
  bbs.File("redteam/NOTES.TXT", "private");
  std::vector<LabelSpec> labels = kFourLabels;
  labels.push_back({"C:\\redteam", "Red team"});
  labels.push_back({"C:\\redteam\\NOTES.TXT", "Notes"});
  bbs.Labels(labels);
  BinaryRun run;
  run.env = {{"HOME", bbs.dir().path()},
             {"FBB", "C:\\FBB"},
             {"VORLANE_DRIVE_C", bbs.Host("c")},
             {"VORLANE_DRIVE_D", bbs.Host("d")}};
  run.cwd = bbs.dir().path();
  const auto result = RunVorlaneBinary(run);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;

  std::string list = bbs.List();
  std::transform(list.begin(), list.end(), list.begin(), [](char c) { return std::toupper(c); });
  for (const char* secret : {"REDTEAM", "SECRET", "PASSWD", "NOTES", "RED TEAM"}) {
    EXPECT_EQ(list.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(Total(list, "DIRECTORIES"), 2);  // the two YAPP roots, and nothing else
  // The labels of $HOME's folder were dropped as names of nothing; none was made.
  for (const LabelSpec& label : LabelsOf(bbs.LabelFile())) {
    EXPECT_EQ(label.path.find("redteam"), std::string::npos) << label.path;
    EXPECT_EQ(label.path.find("SECRET"), std::string::npos) << label.path;
  }
  EXPECT_EQ(LabelsOf(bbs.LabelFile()).size(), 4u);
}

// The same files as a user who may not write the label folder: a message
// that the file is there and which of it cannot be written, the DOS error
// as exit code and in the report, and nothing changed.
class ReadOnlyLabelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs.Labels(kFourLabels);
    original = bbs.LabelFile();
    if (geteuid() == 0) {
      // Root may write any folder: the run is a plain user's.
      run.user = 65534;
      std::filesystem::permissions(bbs.dir().path(),
                                   std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                       std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                       std::filesystem::perms::others_exec);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(bbs.dir().path())) {
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
      }
      ASSERT_EQ(lchown(bbs.dir().path().c_str(), 65534, 65534), 0);
    }
    run.env = {{"VORLANE_DRIVE_C", bbs.Host("c")}, {"VORLANE_DRIVE_D", bbs.Host("d")}, {"FBB", "C:\\FBB"}};
    run.cwd = bbs.dir().path();
  }
  void TearDown() override {
    std::filesystem::permissions(bbs.Host("c/FBB/SYSTEM"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(bbs.Host("c/FBB/SYSTEM/YAPPLBL.DAT"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  void ReadOnly(const char* relative, bool folder) {
    using std::filesystem::perms;
    std::filesystem::permissions(
        bbs.Host(relative), folder ? perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                         perms::others_read | perms::others_exec
                                   : perms::owner_read | perms::group_read | perms::others_read);
  }
  void ExpectEnd(const std::string& message) {
    const auto result = RunVorlaneBinary(run);
    EXPECT_EQ(result.exit_code, 5) << result.out << result.err;
    // The program's lines and the report, then the line that names the file.
    const std::string lines = "\n" + kSquare + message + "\n\nRun-Time Error 5: File access denied.\n";
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, lines.size()), lines);
    EXPECT_NE(result.err.find("\nvorlane: writing the label file: C:\\FBB\\SYSTEM\\"), std::string::npos) << result.err;
    EXPECT_EQ(bbs.LabelFile(), original);
    for (const char* absent : {"c/FBB/SYSTEM/YAPPLBL.NEW", "c/FBB/SYSTEM/YAPPLBL.OLD", "c/FBB/ALLFILES.TXT"}) {
      EXPECT_FALSE(bbs.dir().Exists(absent)) << absent;
    }
  }

  HostileBbs bbs;
  std::string original;
  BinaryRun run;
};

TEST_F(ReadOnlyLabelFolder, TheFolderIsSaidToBeOne) {
  ReadOnly("c/FBB/SYSTEM", true);
  ExpectEnd(" YAPPLBL.DAT is there, but its folder cannot be written:\n  C:\\FBB\\SYSTEM\\");
}

TEST_F(ReadOnlyLabelFolder, TheFolderComesFirstWhenTheFileIsReadOnlyToo) {
  ReadOnly("c/FBB/SYSTEM/YAPPLBL.DAT", false);
  ReadOnly("c/FBB/SYSTEM", true);
  ExpectEnd(" YAPPLBL.DAT is there, but its folder cannot be written:\n  C:\\FBB\\SYSTEM\\");
}

TEST_F(ReadOnlyLabelFolder, AReadOnlyFileInAWritableFolderIsSaidToBeOne) {
  ReadOnly("c/FBB/SYSTEM/YAPPLBL.DAT", false);
  ExpectEnd(" YAPPLBL.DAT is there, but it cannot be written:\n  C:\\FBB\\SYSTEM\\YAPPLBL.DAT");
}

}  // namespace
}  // namespace vorlane
