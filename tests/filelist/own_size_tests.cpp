#include "filelist/own_size.h"

#include <gtest/gtest.h>

#include "filelist/list_writer.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

struct Patched {
  std::string before, after;
};

// A list file with the given lines (CR LF), patched as ListPath names it;
// listed: whether the listing pass wrote a line of the list's name.
Patched PatchList(const std::string& list_path, const std::vector<std::string>& lines, bool listed = true) {
  TempDir dir;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  dir.WriteFile("FBB/DOCS/ALLFILES.TXT", text);
  dir.WriteFile("FBB/DOCS/ALLFILE.TXT", text);
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  t.run.state.ListPath = list_path;
  PatchOwnSize(t.run, listed);
  EXPECT_EQ(t.run.state.ListBytes, text.size());
  const std::string file =
      list_path.find("ALLFILES") != std::string::npos ? "FBB/DOCS/ALLFILES.TXT" : "FBB/DOCS/ALLFILE.TXT";
  return {text, dir.ReadFile(file)};
}

const DosDateTime kDate{1997, 7, 15};

TEST(PatchOwnSizeTest, TheOwnLineGetsTheFinalSizeEndingOnItsZero) {
  std::vector<std::string> lines = {"header", FileLineText("README.TXT", 120, kDate, "x"),
                                    FileLineText("ALLFILES.TXT", 0, kDate, "The list")};
  for (int i = 0; i < 2000; ++i) lines.push_back(std::string(60, 'f'));  // a size of six digits
  const Patched p = PatchList("C:\\FBB\\DOCS\\ALLFILES.TXT", lines);
  ASSERT_EQ(p.after.size(), p.before.size());
  const std::string size = std::to_string(p.before.size());
  ASSERT_EQ(size.size(), 6u);
  const std::string own = FileLineText("ALLFILES.TXT", static_cast<uint32_t>(p.before.size()), kDate, "The list");
  std::string expected = p.before;
  expected.replace(expected.find(lines[2]), own.size(), own);
  EXPECT_EQ(p.after, expected);
  EXPECT_EQ(own.substr(13, 10), "    " + size);  // three blanks and six digits in columns 15 to 23
}

TEST(PatchOwnSizeTest, ANineCharacterNameEndsItsSizeInColumnTwentyThreeToo) {
  const std::vector<std::string> lines = {FileLineText("ALLFILE.TXT", 0, kDate, "")};
  const Patched p = PatchList("C:\\FBB\\DOCS\\ALLFILE.TXT", lines);
  const std::string size = std::to_string(p.before.size());
  EXPECT_EQ(p.after.substr(23 - size.size(), size.size()), size);
  EXPECT_EQ(p.after.substr(0, 13), p.before.substr(0, 13));
}

TEST(PatchOwnSizeTest, OnlyTheFirstMatchingLineAndOnlyAnExactName) {
  const std::vector<std::string> lines = {FileLineText("ALLFILES.TXT", 0, kDate, "an earlier one"),
                                          FileLineText("ALLFILES.TXT", 0, kDate, "the list itself")};
  const Patched first = PatchList("C:\\FBB\\DOCS\\ALLFILES.TXT", lines);
  const std::string size = std::to_string(first.before.size());
  EXPECT_EQ(first.after.substr(23 - size.size(), size.size()), size);
  EXPECT_EQ(first.after.substr(first.before.find("\r\n") + 2), first.before.substr(first.before.find("\r\n") + 2));

  // Case-sensitive: a lower-case ListPath finds nothing to patch.
  const Patched lower = PatchList("C:\\FBB\\DOCS\\allfiles.txt", lines);
  EXPECT_EQ(lower.after, lower.before);
  // A list that is not in any listed directory has no own line.
  const Patched none = PatchList("C:\\FBB\\DOCS\\ALLFILES.TXT", {"header", "no file lines"});
  EXPECT_EQ(none.after, none.before);
  // Nor is one whose listing pass wrote no line of its name looked through.
  const Patched unlisted = PatchList("C:\\FBB\\DOCS\\ALLFILES.TXT", lines, false);
  EXPECT_EQ(unlisted.after, unlisted.before);
}

// A part written before its text was known becomes that text, what follows
// it moved up or down whole, across many blocks of the file.
TEST(SpliceListTest, ThePartBecomesTheTextAndTheRestFollowsIt) {
  std::string rest;
  for (int i = 0; rest.size() < 20000; ++i) rest += std::to_string(i) + ",";
  const struct {
    std::string part, text;
  } cases[] = {{"B:\\SUB", "A:\\SUB"}, {"B:\\SUB", "\xC3\xA9:\\SUB"}, {"\xC3\xA9:\\SUB", "B:\\SUB"}, {"long part", ""}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.WriteFile("FBB/LIST.HTM", "head" + c.part + rest);
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options));
    EXPECT_EQ(SpliceList(t.run, "C:\\FBB\\LIST.HTM", 4, static_cast<uint32_t>(c.part.size()), c.text), DosError::None);
    EXPECT_TRUE(dir.ReadFile("FBB/LIST.HTM") == "head" + c.text + rest) << c.part << " -> " << c.text;
  }
}

}  // namespace
}  // namespace vorlane
