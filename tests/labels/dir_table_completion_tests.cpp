#include "labels/dir_table_completion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/text_services.h"
#include "labels/dir_exists.h"
#include "labels/label_area.h"

namespace vorlane::testing {
namespace {

struct Entry {
  std::string real, yapp, label;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "(" << e.real << ", " << e.yapp << ", " << e.label << ")";
}

std::vector<Entry> Table(const RunState& state) {
  std::vector<Entry> entries;
  for (int i = 1; i <= state.DirCount; ++i) {
    const DirTableEntry& e = state.DirTable[static_cast<size_t>(i)];
    entries.push_back({e.RealPath, e.YappPath, e.DirLabel});
  }
  return entries;
}

void Add(RunState& state, const Entry& e) {
  ++state.DirCount;
  state.DirTable[static_cast<size_t>(state.DirCount)] = MakeDirEntry(e.real, e.yapp, e.label);
}

TEST(DirExistsTest, TrailingBackslashesDoNotMatterAndFilesAreNoDirectories) {
  LabelArea area;
  area.MakeFile("c/YAPP/UTIL/ZIP.EXE");
  const std::pair<const char*, bool> cases[] = {
      {"C:\\YAPP\\UTIL", true},
      {"C:\\YAPP\\UTIL\\", true},
      {"C:\\YAPP\\UTIL\\\\", true},
      {"C:\\YAPP\\util", true},
      {"C:\\", true},
      {"C:", true},
      {"C:\\YAPP\\UTIL\\ZIP.EXE", false},
      {"C:\\YAPP\\NONE", false},
      {"Q:\\", false},
  };
  for (const auto& [path, is_directory] : cases) {
    EXPECT_EQ(DirExists(area.run, path), is_directory) << path;
    // The sort takes both answers from one attribute lookup: they must agree.
    uint8_t attributes = 0;
    if (area.run.machine.dos().GetAttributes(path, attributes) == DosError::None) {
      EXPECT_EQ((attributes & kAttrDirectory) != 0, is_directory) << path;
      EXPECT_TRUE(PathExists(area.run, path)) << path;
    }
  }
}

TEST(AddRootEntriesTest, OneEntryPerItemWithADrive) {
  struct Case {
    std::string drives;
    std::vector<Entry> roots;
  };
  const Case cases[] = {
      {"C:\\YAPP\\,D:\\,", {{"C:\\YAPP", "C:", "ROOT"}, {"D:", "D:", "ROOT"}}},
      {",", {{"", "", "ROOT"}}},                                                 // INIT.SRV's value was empty
      {"D:\\PUB,", {{"D:\\PU", "D:", "ROOT"}}},                                  // no final backslash
      {"C:\\A\\,PUB\\,E:\\,", {{"C:\\A", "C:", "ROOT"}, {"E:", "E:", "ROOT"}}},  // no drive: no entry
      {"PUB\\,", {{"PUB", "PU", "ROOT"}}},                                       // none has one: the first item
      {"C:\\YAPP\\", {{"", "", "ROOT"}}},                                        // no comma at all
  };
  for (const Case& c : cases) {
    LabelArea area;
    area.run.state.YappDrives = c.drives;
    AddRootEntries(area.run);
    EXPECT_EQ(Table(area.run.state), c.roots) << c.drives;
  }
}

TEST(AddUnlabeledEntriesTest, RootsAndUnlabelledSubdirectoriesInPathOrder) {
  LabelArea area;
  for (const char* dir :
       {"c/YAPP/UTIL/ZIP/DEEP", "c/YAPP/GAMES", "c/YAPP/TEXT", "c/YAPP/NEW", "d/HAM", "d/PUB/DEEP/DEEPER", "d/X"}) {
    area.MakeDir(dir);
  }
  area.MakeFile("c/YAPP/README.TXT");
  RunState& state = area.run.state;
  state.YappDrives = "C:\\YAPP\\,D:\\,";
  // Five directories as the sort took them from their labels; Games is
  // labelled in another letter case than DOS shows it.
  for (const Entry& e : std::vector<Entry>{{"C:\\YAPP\\UTIL", "A:\\UTIL", "Utilities"},
                                           {"C:\\YAPP\\Games", "A:\\Games", "Games"},
                                           {"D:\\HAM", "B:\\HAM", "Ham radio"},
                                           {"C:\\YAPP\\TEXT", "A:\\TEXT", "Texts"},
                                           {"D:\\PUB", "B:\\PUB", "Public"}}) {
    Add(state, e);
  }

  AddRootEntries(area.run);
  ASSERT_EQ(state.DirCount, 7);
  EXPECT_EQ(Table(state)[5], (Entry{"C:\\YAPP", "C:", "ROOT"}));
  EXPECT_EQ(Table(state)[6], (Entry{"D:", "D:", "ROOT"}));

  AddUnlabeledEntries(area.run);
  const std::string unlabeled = "Unlabeled directory";
  const std::vector<Entry> expected = {
      {"C:\\YAPP", "C:\\", "ROOT"},
      {"C:\\YAPP\\GAMES", "C:\\GAMES", unlabeled},
      {"C:\\YAPP\\Games", "A:\\Games", "Games"},
      {"C:\\YAPP\\NEW", "C:\\NEW", unlabeled},
      {"C:\\YAPP\\TEXT", "A:\\TEXT", "Texts"},
      {"C:\\YAPP\\UTIL", "A:\\UTIL", "Utilities"},
      {"C:\\YAPP\\UTIL\\ZIP", "A:\\UTIL\\ZIP", unlabeled},  // not ZIP\DEEP: two levels down
      {"D:\\", "D:\\", "ROOT"},
      {"D:\\HAM", "B:\\HAM", "Ham radio"},
      {"D:\\PUB", "B:\\PUB", "Public"},
      {"D:\\PUB\\DEEP", "B:\\PUB\\DEEP", unlabeled},
      {"D:\\X", "D:\\X", unlabeled},
  };
  EXPECT_EQ(Table(state), expected);
  EXPECT_EQ(area.ScreenText(17, 6, 3), "12 ");
  EXPECT_EQ(area.Attribute(17, 6), 0x1E);
}

TEST(AddUnlabeledEntriesTest, ParentEndingInABackslashGivesSinglePaths) {
  LabelArea area;
  area.MakeDir("c/YAPP/PUB/UTIL");
  RunState& state = area.run.state;
  Add(state, {"C:\\YAPP\\PUB\\", "A:\\PUB\\", "Public"});
  AddUnlabeledEntries(area.run);
  EXPECT_EQ(Table(state), (std::vector<Entry>{{"C:\\YAPP\\PUB\\", "A:\\PUB\\", "Public"},
                                              {"C:\\YAPP\\PUB\\UTIL", "A:\\PUB\\UTIL", "Unlabeled directory"}}));
}

TEST(AddUnlabeledEntriesTest, NothingBeyondTheTablesCapacity) {
  LabelArea area;
  for (const char* dir : {"c/YAPP/A", "c/YAPP/B", "c/YAPP/C"}) area.MakeDir(dir);
  RunState& state = area.run.state;
  state.YappDrives = "C:\\YAPP\\,D:\\,";
  for (int i = 1; i <= 127; ++i) Add(state, {"C:\\ELSE\\" + std::to_string(i), "A:\\", "x"});
  AddRootEntries(area.run);
  ASSERT_EQ(state.DirCount, 129);
  AddUnlabeledEntries(area.run);
  ASSERT_EQ(state.DirCount, 130);  // C:\YAPP\A took the last place; B and C are left out
  EXPECT_EQ(Table(state)[127], (Entry{"C:\\YAPP", "C:\\", "ROOT"}));
  EXPECT_EQ(Table(state)[128], (Entry{"C:\\YAPP\\A", "C:\\A", "Unlabeled directory"}));
  EXPECT_EQ(Table(state)[129], (Entry{"D:\\", "D:\\", "ROOT"}));

  // The sort may leave 129 entries: the second drive's root takes the place
  // of the last labelled directory, so every drive keeps its root.
  LabelArea full;
  full.run.state.YappDrives = "C:\\YAPP\\,D:\\,";
  for (int i = 1; i <= 129; ++i) Add(full.run.state, {"C:\\ELSE\\" + std::to_string(i), "A:\\", "x"});
  AddRootEntries(full.run);
  ASSERT_EQ(full.run.state.DirCount, 130);
  const auto table = Table(full.run.state);
  EXPECT_EQ(table[127], (Entry{"C:\\ELSE\\128", "A:\\", "x"}));
  EXPECT_EQ(table[128], (Entry{"C:\\YAPP", "C:", "ROOT"}));
  EXPECT_EQ(table[129], (Entry{"D:", "D:", "ROOT"}));

  // 130 drives' roots: only then is a root left out.
  LabelArea roots;
  std::string drives;
  for (int i = 0; i < 131; ++i) drives += "C:\\R" + std::to_string(i) + "\\,";
  roots.run.state.YappDrives = drives;
  Add(roots.run.state, {"C:\\LABELLED", "A:\\LABELLED", "x"});
  AddRootEntries(roots.run);
  ASSERT_EQ(roots.run.state.DirCount, 130);
  EXPECT_EQ(Table(roots.run.state).front(), (Entry{"C:\\R0", "C:", "ROOT"}));
  EXPECT_EQ(Table(roots.run.state).back(), (Entry{"C:\\R129", "C:", "ROOT"}));
}

// The host's current directory for the life of the object.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// An empty YAPP value gives one root entry with empty paths, and its scan
// searches "\*.*" on the current drive: here the unnamed drive of a start
// folder outside every mapped drive, never the host's root.
TEST(AddUnlabeledEntriesTest, EmptyYappValueSearchesTheCurrentDrivesRoot) {
  TempDir start;
  start.MakeDir("ONLYHERE");
  start.MakeDir("SUB/DEEPER");
  start.WriteFile("FILE.TXT", "x");
  ScopedCurrentDirectory cwd(start.path());
  LabelArea area;  // its drives lie elsewhere; the DOS starts in `start`
  area.run.state.YappDrives = ",";
  AddRootEntries(area.run);
  AddUnlabeledEntries(area.run);
  const std::string unlabeled = "Unlabeled directory";
  EXPECT_EQ(
      Table(area.run.state),
      (std::vector<Entry>{{"", "", "ROOT"}, {"\\ONLYHERE", "\\ONLYHERE", unlabeled}, {"\\SUB", "\\SUB", unlabeled}}));
}

}  // namespace
}  // namespace vorlane::testing
