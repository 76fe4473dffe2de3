// The label file in memory: the two readings of a Path, FindLabel's binary
// search, and a hostile file sorted by SortLabelFile and then looked up
// record by record, through the one module both passes use.

#include "labels/label_set.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "labels/label_area.h"
#include "labels/label_file.h"
#include "platform/exit.h"

namespace vorlane::testing {
namespace {

// Five sorted records and one appended behind them, as a new label of this
// run, in C:\YAPPLBL.DAT.
struct SortedLabelFile {
  SortedLabelFile() {
    std::string records;
    for (const char* path : {"A:\\B", "A:\\D", "A:\\F", "A:\\H", "B:\\A", "A:\\Z"}) {
      LabelRecord record;
      SetFieldText(record.Path, path);
      SetFieldText(record.LabelText, std::string("of ") + path);
      const auto bytes = record.Bytes();
      records.append(bytes.begin(), bytes.end());
    }
    dir.WriteFile("YAPPLBL.DAT", records);
  }
  static MachineOptions Options(const TempDir& dir) {
    MachineOptions options;
    options.drives.Map('C', dir.path());
    return options;
  }
  TempDir dir;
  TestRun t{Options(dir)};
};

TEST(FindLabelTest, BinarySearchOverTheSortedRecords) {
  SortedLabelFile file;
  LabelFile labels(file.t.run.machine.dos());
  ASSERT_EQ(labels.Open("C:\\YAPPLBL.DAT"), DosError::None);
  LabelSet searched(5);
  ASSERT_EQ(labels.Read(searched), DosError::None);
  // The records are in memory now: a lookup that went to the disk again
  // would meet these faults and end the run.
  file.t.run.machine.dos().faults().Arm(DosOperation::Read, 1, DosError::DeviceReadFault);

  struct Case {
    const char* name;
    bool found;
    const char* read_last;
  };
  const Case cases[] = {
      {"A:\\B", true, "A:\\B"},  {"A:\\F", true, "A:\\F"},
      {"B:\\A", true, "B:\\A"},  {"A:\\A", false, "A:\\B"},  // before the first record: record 1 is read
      {"a:\\d", false, "B:\\A"},                             // letter case counts
      {"A:\\E", false, "A:\\D"}, {"A:\\Z", false, "A:\\H"},  // appended labels are not searched
  };
  for (const Case& c : cases) {
    LabelRecord record;
    EXPECT_EQ(FindLabel(searched, c.name, record), c.found) << c.name;
    EXPECT_EQ(FieldText(record.Path, WithoutNul::Empty), c.read_last) << c.name;
    EXPECT_EQ(FieldText(record.LabelText, WithoutNul::Empty), std::string("of ") + c.read_last) << c.name;
  }

  // A count whose low 16 bits are 0 still compares the first record.
  file.t.run.machine.dos().faults().Disarm();
  LabelSet none(0);
  ASSERT_EQ(labels.Read(none), DosError::None);
  LabelRecord record;
  EXPECT_TRUE(FindLabel(none, "A:\\B", record));
  EXPECT_FALSE(FindLabel(none, "A:\\D", record));
}

TEST(FindLabelTest, AFailedReadOfTheRecordsIsReported) {
  SortedLabelFile file;
  LabelFile labels(file.t.run.machine.dos());
  ASSERT_EQ(labels.Open("C:\\YAPPLBL.DAT"), DosError::None);
  file.t.run.machine.dos().faults().Arm(DosOperation::Read, 1, DosError::DeviceReadFault);
  LabelSet searched(5);
  EXPECT_EQ(labels.Read(searched), DosError::DeviceReadFault);
  // A file shorter than the set holds: no record is made up.
  file.t.run.machine.dos().faults().Disarm();
  LabelSet more(7);
  EXPECT_EQ(labels.Read(more), DosError::DiskRead);
}

// The set holds its records packed without the NULs that end their parts:
// every byte comes back as it was, whatever follows a NUL or fills a field,
// and a record not appended reads as NULs.
TEST(LabelSetTest, RecordsComeBackByteForByte) {
  std::vector<std::array<uint8_t, kLabelRecordSize>> records(5);
  for (size_t i = 0; i < kLabelRecordSize; ++i) records[1][i] = static_cast<uint8_t>(i + 1);  // no NUL at all
  records[2][0] = 'A';
  records[2][5] = 'x';  // after the Path's NUL
  records[2][79] = 'y';
  records[2][159] = 'z';
  records[3][80] = 'T';  // an empty Path, a text, nothing else
  std::fill(records[4].begin() + 80, records[4].begin() + 120, uint8_t{0xFF});
  LabelSet set(6);
  std::vector<uint8_t> bytes;
  for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  set.Append(std::span(bytes).first(2 * kLabelRecordSize));
  set.Append(std::span(bytes).subspan(2 * kLabelRecordSize));
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(set.Record(i) == records[static_cast<size_t>(i)]) << "record " << i;
  EXPECT_TRUE(set.Record(5) == (std::array<uint8_t, kLabelRecordSize>{}));
  EXPECT_EQ(set.PathKey(2, kPathAsName), "A");
  EXPECT_EQ(set.PathKey(1, kPathAsName).size(), kPathFieldSize);
  EXPECT_EQ(set.Head(200), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 200));
  EXPECT_EQ(set.Head(10000).size(), 6 * kLabelRecordSize);
}

TEST(LabelSetTest, APathWithoutNulIsEmptyAsASortKeyAndWholeAsAName) {
  LabelSet set(3);
  const std::string whole(80, 'W');
  const std::string records = LabelBytes("A:\\SHORT", "s", 1) + LabelBytes(whole, "w", 2) + LabelBytes("", "e", 3);
  set.Append(std::span(reinterpret_cast<const uint8_t*>(records.data()), records.size()));
  EXPECT_EQ(set.PathKey(0, kPathAsSortKey), "A:\\SHORT");
  EXPECT_EQ(set.PathKey(0, kPathAsName), "A:\\SHORT");
  EXPECT_EQ(set.PathKey(1, kPathAsSortKey), "");
  EXPECT_EQ(set.PathKey(1, kPathAsName), whole);
  EXPECT_EQ(set.PathKey(2, kPathAsSortKey), "");
  EXPECT_EQ(set.PathKey(2, kPathAsName), "");
  EXPECT_EQ(set.count(), 3);
}

// A file of labels of every awkward kind, in no order, sorted by the sort
// and then looked up record by record, as the listing pass looks up a file.
// Both read the file into a label set and compare with the one order of
// paths; a sort and a lookup that disagreed (on bytes above 7Fh, say) would
// leave labels that cannot be found.
TEST(FindLabelTest, FindsEveryRecordTheSortKeptInAHostileFile) {
  LabelArea area;
  // Names with CP437 letters above 7Fh (Ä 8E, É 90, Ñ A5, ß E1), and ASCII
  // ones beside them.
  for (const char* file :
       {"c/YAPP/ZULU.TXT", "c/YAPP/\xC3\x84RGER.TXT", "c/YAPP/\xC3\x89T\xC3\x89.TXT", "c/YAPP/\xC3\x9FUPER.TXT",
        "c/YAPP/BETA.TXT", "c/YAPP/A1.TXT", "d/PUB/\xC3\x91U/BOOK.TXT", "d/PUB/OMEGA.ZIP", "d/PUB/a1.txt"}) {
    area.MakeFile(file);
  }
  area.MakeDir("c/YAPP/0");
  // Paths of 80 bytes without NUL. The sort takes each for empty, so they
  // keep their file order at the front; the compaction resolves all 80
  // bytes. This one names the directory 0 (the backslashes resolve to it)
  // and is kept; its name sorts before every other kept path, so the front
  // is its place for the lookup too. The others name nothing.
  const std::string kept_without_nul = "A:\\0" + std::string(76, '\\');
  const std::string missing_without_nul = "A:\\" + std::string(77, 'Q');
  const std::string high_without_nul = "A:\\" + std::string(77, '\xE1');
  const std::string records[] = {
      LabelBytes("A:\\ZULU.TXT", "zulu", 10, 1),
      LabelBytes(high_without_nul, "high, no NUL", 11, 2),
      LabelBytes("A:\\\x8ERGER.TXT", "\x8Erger", 12, 3),
      LabelBytes("B:\\OMEGA.ZIP", std::string(40, 'O'), 13, 4),  // a label without NUL too
      LabelBytes("A:\\BETA.TXT", "beta, first", 14, 5),
      LabelBytes(kept_without_nul, "a directory, no NUL", 15, 6),
      LabelBytes("A:\\\x90T\x90.TXT", "\x90t\x90", 16, 7),
      LabelBytes("A:\\BETA.TXT", "beta, second", 17, 8),  // an equal key: dropped as a duplicate
      LabelBytes("B:\\\xA5U\\BOOK.TXT", "book", 18, 9),
      LabelBytes(missing_without_nul, "missing, no NUL", 19, 10),
      LabelBytes("A:\\\xE1UPER.TXT", "\xE1uper", 20, 11),
      // Not a drive letter: the drive of the record before it in Path order
      // (B:); the key is another than that of A:\A1.TXT.
      LabelBytes("a:\\a1.txt", "lower case", 21, 12),
      LabelBytes("A:\\A1.TXT", "upper case", 22, 13),
      LabelBytes(std::string("\0A:\\ZULU.TXT", 12), "nul first", 23, 14),
      LabelBytes("B:\\\xA5U", "a directory above 7Fh", 24, 15),
  };
  std::string file;
  for (const std::string& record : records) file += record;
  area.WriteDat(file);
  ASSERT_EQ(area.Sort(), std::nullopt);

  const std::optional<std::string> sorted = area.Dat();
  ASSERT_TRUE(sorted);
  ASSERT_EQ(sorted->size() % kLabelRecordSize, 0u);
  const auto kept = static_cast<int32_t>(sorted->size() / kLabelRecordSize);
  std::vector<std::string> kept_labels;
  for (int32_t i = 0; i < kept; ++i) {
    const std::string label = RecordAt(*sorted, static_cast<size_t>(i)).substr(kPathFieldSize, kLabelTextFieldSize);
    kept_labels.push_back(label.substr(0, label.find('\0')));
  }
  // The one without NUL in front, then the rest in unsigned byte order,
  // equal paths in their file order: the first BETA.TXT only.
  const std::vector<std::string> expected = {"a directory, no NUL",
                                             "upper case",
                                             "beta, first",
                                             "zulu",
                                             "\x8Erger",
                                             "\x90t\x90",
                                             "\xE1uper",
                                             std::string(40, 'O'),
                                             "a directory above 7Fh",
                                             "book",
                                             "lower case"};
  EXPECT_EQ(kept_labels, expected);

  LabelFile labels(area.run.machine.dos());
  ASSERT_EQ(labels.Open(LabelFilePath(area.run.state.UserDirPath)), DosError::None);
  LabelSet searched(kept);
  ASSERT_EQ(labels.Read(searched), DosError::None);
  for (int32_t i = 0; i < kept; ++i) {
    const std::string_view name = searched.PathKey(i, kPathAsName);
    LabelRecord found;
    EXPECT_TRUE(FindLabel(searched, name, found)) << "record " << i << ": " << name;
    EXPECT_TRUE(found.Bytes() == LabelRecord::FromBytes(searched.Record(i)).Bytes()) << "record " << i;
    EXPECT_EQ(found.Number, i + 1);
  }
}

}  // namespace
}  // namespace vorlane::testing
