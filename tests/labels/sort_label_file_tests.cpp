#include "labels/sort_label_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "labels/label_area.h"
#include "labels/label_record.h"
#include "labels/own_label.h"
#include "platform/exit.h"

namespace vorlane::testing {
namespace {

const std::string kBlock(1, '\xDB');

std::string Blocks(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += kBlock;
  return text;
}

// The record as the sort writes it: the same bytes with another Number.
std::string Renumbered(std::string record, int32_t number) {
  for (int i = 0; i < 4; ++i) record[128 + i] = static_cast<char>(static_cast<uint32_t>(number) >> (8 * i));
  return record;
}

TEST(SortLabelFileTest, SortsDropsRenumbersAndRotatesTheFiles) {
  LabelArea area;
  area.MakeFile("c/YAPP/UTIL/ZIP.EXE");
  area.MakeFile("c/YAPP/SECRET");  // reached only through "..": never looked at
  area.MakeFile("d/PUB/README.TXT");
  // A Path of 80 bytes without NUL: its key is empty, so it sorts first; its
  // text is read in full (the backslashes resolve to C:\YAPP\UTIL itself).
  const std::string no_nul_path = "A:\\UTIL" + std::string(73, '\\');
  const std::string records[] = {
      LabelBytes("A:\\UTIL\\ZIP.EXE", "zipper", 77, 1),     // 0: a file
      LabelBytes("A:\\UTIL", "Utilities", 5, 2),            // 1: a directory
      LabelBytes("A:\\", "root", 9, 3),                     // 2: a drive's root
      LabelBytes("A:\\GONE.TXT", "gone", 4, 4),             // 3: missing
      LabelBytes("A:\\UTIL\\ZIP.EXE", "dup", 1, 5),         // 4: equal to 0
      LabelBytes("A:\\UTIL\\..\\SECRET", "up", 2, 6),       // 5: a step up
      LabelBytes("A:\\util", "lower", 3, 7),                // 6: differs in case only
      LabelBytes("B:\\README.TXT", "readme", 8, 8),         // 7: second YAPP directory
      LabelBytes(no_nul_path, std::string(40, 'L'), 6, 9),  // 8: no NUL anywhere
  };
  std::string file;
  for (const std::string& record : records) file += record;
  file += "partial record";  // fewer than 160 bytes: not a record
  area.WriteDat(file);
  area.WriteOld("the run before");

  ASSERT_EQ(area.Sort(), std::nullopt);

  // Kept, in Path order, numbered by position; every other byte as it was.
  const std::string expected = Renumbered(records[8], 1) + Renumbered(records[1], 2) + Renumbered(records[0], 3) +
                               Renumbered(records[6], 4) + Renumbered(records[7], 5);
  EXPECT_EQ(area.Dat(), expected);
  EXPECT_EQ(area.Old(), file);  // the previous file, partial record and all
  EXPECT_EQ(area.New(), std::nullopt);

  const RunState& state = area.run.state;
  EXPECT_EQ(state.FilesCount, 2);
  EXPECT_EQ(state.DeletedCount, 4);
  EXPECT_EQ(state.LastLabelNumber, 5);
  ASSERT_EQ(state.DirCount, 3);
  // Cut to 80 characters; a LabelText without NUL reads as empty here.
  EXPECT_EQ(state.DirTable[1].RealPath, ("C:\\YAPP\\UTIL" + std::string(73, '\\')).substr(0, 80));
  EXPECT_EQ(state.DirTable[1].YappPath, no_nul_path);
  EXPECT_EQ(state.DirTable[1].DirLabel, "");
  EXPECT_EQ(state.DirTable[2].RealPath, "C:\\YAPP\\UTIL");
  EXPECT_EQ(state.DirTable[2].YappPath, "A:\\UTIL");
  EXPECT_EQ(state.DirTable[2].DirLabel, "Utilities");
  EXPECT_EQ(state.DirTable[3].RealPath, "C:\\YAPP\\util");
  EXPECT_EQ(state.DirTable[3].DirLabel, "lower");

  // The panel: final values in 1E, both bars full in their colours.
  EXPECT_EQ(area.ScreenText(17, 4, 2), "9 ");
  EXPECT_EQ(area.ScreenText(17, 5, 2), "2 ");
  EXPECT_EQ(area.ScreenText(17, 6, 2), "3 ");
  EXPECT_EQ(area.ScreenText(21, 9, 2), "4 ");
  for (auto [column, row] : {std::pair{17, 4}, {17, 5}, {17, 6}, {21, 9}}) {
    EXPECT_EQ(area.Attribute(column, row), 0x1E) << column << "," << row;
  }
  EXPECT_EQ(area.ScreenText(35, 4, 40), Blocks(40));
  EXPECT_EQ(area.Attribute(35, 4), 0x04);
  EXPECT_EQ(area.ScreenText(35, 9, 40), Blocks(40));
  EXPECT_EQ(area.Attribute(74, 9), 0x02);
}

TEST(SortLabelFileTest, DropsWithoutLookingAtTheDiskAndKeepsTheLargestNumber) {
  LabelArea area;
  area.MakeFile("c/YAPP/Y");
  area.WriteDat(LabelBytes("A:\\", "", 3) + LabelBytes("B:", "", 7) + LabelBytes("A:\\X\\..\\Y", "", -5) +
                LabelBytes("A:\\X\\..\\Y", "", 9));
  const size_t looks_before = area.run.machine.dos().faults().Count(DosOperation::Attributes);
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(area.run.machine.dos().faults().Count(DosOperation::Attributes), looks_before);
  EXPECT_EQ(area.Dat(), "");  // nothing kept
  EXPECT_EQ(area.run.state.DeletedCount, 4);
  // With nothing written, the largest Number the sort came across.
  EXPECT_EQ(area.run.state.LastLabelNumber, 9);
  EXPECT_EQ(area.run.state.DirCount, 0);
}

TEST(SortLabelFileTest, FourRecordsAreEnoughAndThreeEndTheRunUntouched) {
  {
    LabelArea area;
    for (const char* name : {"A", "B", "C", "D"}) area.MakeFile(std::string("c/YAPP/") + name);
    area.WriteDat(LabelBytes("A:\\D", "", 1) + LabelBytes("A:\\C", "", 2) + LabelBytes("A:\\B", "", 3) +
                  LabelBytes("A:\\A", "", 4));
    ASSERT_EQ(area.Sort(), std::nullopt);
    const std::string dat = *area.Dat();
    ASSERT_EQ(dat.size(), 4 * kLabelRecordSize);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(LabelPath(RecordAt(dat, i)), std::string("A:\\") + static_cast<char>('A' + i));
      EXPECT_EQ(LabelNumber(RecordAt(dat, i)), static_cast<int32_t>(i + 1));
    }
  }
  {
    LabelArea area;
    area.run.state.DebugOn = true;
    area.dir.WriteFile("c/VORLANE.LOG", "");
    area.run.state.DebugLog = "C:\\VORLANE.LOG";
    const std::string three =
        LabelBytes("A:\\C", "", 1) + LabelBytes("A:\\B", "", 2) + LabelBytes("A:\\A", "", 3) + std::string(159, 'x');
    area.WriteDat(three);
    EXPECT_EQ(area.Sort(), 1);
    EXPECT_EQ(area.Dat(), three);
    EXPECT_EQ(area.New(), std::nullopt);
    EXPECT_EQ(area.Old(), std::nullopt);
    EXPECT_EQ(area.test.test_machine.ErrorOutput(),
              "\n\xE2\x96\xA0 YAPPLBL.DAT contains not enough information!\n"
              "\xE2\x96\xA0 VORLANE aborted. :-(\n");
    EXPECT_EQ(area.dir.ReadFile("c/VORLANE.LOG"),
              "Not enough information in YAPPLBL.DAT left. Needs at least 4 labels!\r\n");
    EXPECT_TRUE(area.run.machine.vga().CursorVisible());
  }
}

TEST(SortLabelFileTest, LogThatCannotBeWrittenDoesNotChangeTheEnd) {
  LabelArea area;
  area.run.state.DebugOn = true;
  area.run.state.DebugLog = "C:\\NO\\SUCH\\DIR\\VORLANE.LOG";
  area.WriteDat(LabelBytes("A:\\A", "", 1));
  EXPECT_EQ(area.Sort(), 1);
  EXPECT_NE(area.test.test_machine.ErrorOutput().find("VORLANE aborted"), std::string::npos);
}

TEST(SortLabelFileTest, MissingLabelFileEndsTheRun) {
  LabelArea area;
  EXPECT_EQ(area.Sort(), 1);
  EXPECT_EQ(area.test.test_machine.ErrorOutput(), "\n\xE2\x96\xA0 YAPPLBL.DAT not found\n");
  EXPECT_EQ(area.New(), std::nullopt);
  EXPECT_TRUE(area.run.machine.vga().CursorVisible());
}

TEST(SortLabelFileTest, LargestFileIsSortedStablyAndOneMoreIsLeftAlone) {
  LabelArea area;
  // 15000 labels of existing files in 100 directories, in a shuffled order.
  std::vector<std::string> records;
  for (int d = 0; d < 100; ++d) {
    for (int f = 0; f < 150; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "D%02d/F%03d", d, f);
      area.MakeFile(std::string("c/YAPP/") + name);
      std::string path = std::string("A:\\") + name;
      path[6] = '\\';
      records.push_back(LabelBytes(path, name, d * 1000 + f, static_cast<uint8_t>(f)));
    }
  }
  std::shuffle(records.begin(), records.end(), std::mt19937(7));
  std::string file;
  for (const std::string& record : records) file += record;
  area.WriteDat(file);

  ASSERT_EQ(area.Sort(), std::nullopt);
  std::vector<std::string> sorted = records;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return LabelPath(a) < LabelPath(b); });
  std::string expected;
  for (size_t i = 0; i < sorted.size(); ++i) expected += Renumbered(sorted[i], static_cast<int32_t>(i + 1));
  EXPECT_TRUE(area.Dat() == expected);
  EXPECT_EQ(area.run.state.FilesCount, 15000);
  EXPECT_EQ(area.ScreenText(17, 4, 5), "15000");

  // One record more: the file stays as it is and the run goes on.
  LabelArea larger;
  const std::string too_many = expected + LabelBytes("A:\\ONE\\MORE", "", 1);
  larger.WriteDat(too_many);
  EXPECT_EQ(larger.Sort(), std::nullopt);
  EXPECT_TRUE(larger.Dat() == too_many);
  EXPECT_EQ(larger.New(), std::nullopt);
  EXPECT_EQ(larger.Old(), std::nullopt);
  EXPECT_EQ(larger.ScreenText(35, 4, 31), " \xFE UnAbLe To Sort Things Out! \xFE");
  EXPECT_EQ(larger.Attribute(35, 4), 0x0E);
  EXPECT_EQ(larger.ScreenText(35, 9, 38), " \xFE 15001 Records?  Get Real Dude..:) \xFE");
  EXPECT_EQ(larger.ScreenText(17, 4, 5), "15001");
  EXPECT_EQ(larger.Attribute(17, 4), 0x1E);
  EXPECT_EQ(larger.run.state.DirCount, 0);
  EXPECT_EQ(larger.run.state.LastLabelNumber, 0);
}

// A folder's labels are answered from its listing, read when the first of
// them comes: which of them comes first, and whether labels of other
// folders come between, changes nothing of the result.
TEST(SortLabelFileTest, TheOrderOfAFoldersLabelsChangesNothing) {
  const std::vector<std::string> records = {
      LabelBytes("A:\\UTIL", "Utilities", 1, 1),        // the folder itself
      LabelBytes("A:\\UTIL\\PKZ.EXE", "packer", 2, 2),  // a file in it
      LabelBytes("A:\\UTIL\\pkz.exe", "same file, lower", 3, 3),
      LabelBytes("A:\\UTIL\\GONE.ZIP", "missing", 4, 4),
      LabelBytes("A:\\UTIL\\DISK1", "a folder below", 5, 5),
      LabelBytes("A:\\UTIL\\DISK1\\X.TXT", "below", 6, 6),
      LabelBytes("A:\\UTIL\\DISK1\\GONE", "missing below", 7, 7),
      LabelBytes("A:\\UTIL\\PKZ.EXE\\X", "a file is no folder", 8, 8),
      LabelBytes("A:\\UTIL\\README", "no extension", 9, 9),
      LabelBytes("A:\\UTIL\\DISK2", "a file, not a folder", 10, 10),
      LabelBytes("B:\\OTHER\\Y.TXT", "another drive", 11, 11),
      LabelBytes("B:\\OTHER", "its folder", 12, 12),
  };
  struct Result {
    std::optional<std::string> dat;
    int dirs;
    int files;
    int deleted;
    bool operator==(const Result&) const = default;
  };
  const auto sorted_from = [](const std::vector<std::string>& order) {
    LabelArea area;
    area.MakeFile("c/YAPP/UTIL/PKZ.EXE");
    area.MakeFile("c/YAPP/UTIL/README");
    area.MakeFile("c/YAPP/UTIL/DISK2");
    area.MakeFile("c/YAPP/UTIL/DISK1/X.TXT");
    area.MakeFile("d/PUB/OTHER/Y.TXT");
    std::string file;
    for (const std::string& record : order) file += record;
    area.WriteDat(file);
    EXPECT_EQ(area.Sort(), std::nullopt);
    const RunState& state = area.run.state;
    return Result{area.Dat(), state.DirCount, state.FilesCount, state.DeletedCount};
  };

  const Result first = sorted_from(records);
  EXPECT_EQ(first.dirs, 3);
  EXPECT_EQ(first.files, 6);
  EXPECT_EQ(first.deleted, 3);
  std::vector<std::string> order = records;
  std::reverse(order.begin(), order.end());
  EXPECT_TRUE(sorted_from(order) == first) << "reversed";
  std::mt19937 shuffle(20);
  for (int round = 0; round < 6; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    EXPECT_TRUE(sorted_from(order) == first) << "shuffle " << round;
  }
}

TEST(SortLabelFileTest, DirectoriesBeyondTheTablesPlacesCountAsFiles) {
  LabelArea area;
  std::string file;
  for (int d = 1; d <= 130; ++d) {
    char name[16];
    std::snprintf(name, sizeof name, "D%03d", d);
    area.MakeDir(std::string("c/YAPP/") + name);
    file += LabelBytes(std::string("A:\\") + name, name, d);
  }
  area.WriteDat(file);
  ASSERT_EQ(area.Sort(), std::nullopt);
  EXPECT_EQ(area.run.state.DirCount, 129);
  EXPECT_EQ(area.run.state.DirTable[129].RealPath, "C:\\YAPP\\D129");
  EXPECT_EQ(area.run.state.FilesCount, 1);  // D130: kept, counted under Files
  ASSERT_EQ(area.Dat()->size(), 130 * kLabelRecordSize);
  EXPECT_EQ(LabelPath(RecordAt(*area.Dat(), 129)), "A:\\D130");
}

}  // namespace
}  // namespace vorlane::testing

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

// Of two labels of one path the first is kept, except that a person's label
// takes the place of the program's own placeholder before it: a label made
// for a file FBB had not labelled yet (an upload still under way), with
// this program's Creator, a whole-minute stamp and the classic text.
TEST(SortLabelFileTest, APersonsLabelOfAPathWinsOverTheProgramsPlaceholder) {
  const std::string kNotes = "A:\\UTIL\\NOTES.QQQ";  // no extension text: the default description
  const std::string kDefault = "No description available";
  const auto label = [&](const std::string& path, const std::string& text, std::string_view creator, uint32_t created,
                         uint8_t seed) {
    std::string bytes = LabelBytes(path, text, 0, seed);
    std::copy(creator.begin(), creator.end(), bytes.begin() + 120);
    for (int i = 0; i < 4; ++i) bytes[132 + i] = static_cast<char>(created >> (8 * i));
    return bytes;
  };
  const std::string own(kOwnCreator);
  const std::map<std::string, std::string> kinds = {
      {"P", label(kNotes, kDefault, own, 868961700, 1)},   // the program's placeholder
      {"P2", label(kNotes, kDefault, own, 868962000, 2)},  // another one
      {"U", label(kNotes, "Notes of the uploader", "PA3XYZ \0"s, 868961717, 3)},
      {"U2", label(kNotes, "A re-upload's notes", "PE1ABC \0"s, 868969999, 4)},
      {"S", label(kNotes, kDefault, own, 868961717, 5)},                // the same words, a stamp with seconds
      {"C", label(kNotes, "Changed by the sysop", own, 868961700, 6)},  // the program's, edited
      {"DP", label("A:\\UTIL\\SUB", kDefault, own, 868961700, 7)},      // a directory's
      {"DU", label("A:\\UTIL\\SUB", "A person's folder", "PA3XYZ \0"s, 868961717, 8)},
  };
  struct Case {
    std::vector<std::string> records;  // of the one path, in file order
    std::string kept;
    int placeholders_dropped;
  };
  const Case cases[] = {
      {{"P", "U"}, "U", 1},       {{"U", "P"}, "U", 0},    {{"P", "P2"}, "P", 0}, {{"U", "U2"}, "U", 0},
      {{"P", "S"}, "S", 1},       {{"P", "C"}, "C", 1},    {{"C", "P"}, "C", 0},  {{"P", "U", "U2"}, "U", 1},
      {{"P", "P2", "U"}, "U", 1}, {{"DP", "DU"}, "DP", 0},
  };
  const std::string folder = LabelBytes("A:\\UTIL", "Utilities", 0, 9);
  const std::string zip = LabelBytes("A:\\UTIL\\ZIP.EXE", "zipper", 0, 10);
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& r : c.records) trace += r + " ";
    LabelArea area;
    area.MakeFile("c/YAPP/UTIL/NOTES.QQQ");
    area.MakeFile("c/YAPP/UTIL/ZIP.EXE");
    area.MakeDir("c/YAPP/UTIL/SUB");
    area.run.state.DefaultDescription = kDefault;
    area.run.state.DebugOn = true;
    area.dir.WriteFile("c/VORLANE.LOG", "");
    area.run.state.DebugLog = "C:\\VORLANE.LOG";
    std::string file = zip + folder;
    for (const std::string& r : c.records) file += kinds.at(r);
    area.WriteDat(file);
    ASSERT_EQ(area.Sort(), std::nullopt) << trace;

    // The folder, the label kept (NOTES.QQQ or SUB), ZIP.EXE.
    const std::string expected = Renumbered(folder, 1) + Renumbered(kinds.at(c.kept), 2) + Renumbered(zip, 3);
    EXPECT_TRUE(area.Dat() == expected) << trace;
    EXPECT_EQ(area.run.state.DeletedCount, static_cast<int>(c.records.size()) - 1) << trace;
    EXPECT_EQ(area.run.state.LastLabelNumber, 3);
    const std::string log = area.dir.ReadFile("c/VORLANE.LOG");
    const std::string line = "Own label of " + kNotes + " dropped: a person's label of it is kept\r\n";
    EXPECT_EQ(log.find(line) != std::string::npos, c.placeholders_dropped > 0) << trace << log;
  }
}

}  // namespace
}  // namespace vorlane::testing
