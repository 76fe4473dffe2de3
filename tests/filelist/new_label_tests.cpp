#include "filelist/new_label.h"

#include <gtest/gtest.h>

#include "labels/label_file.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

TEST(ClockSecondsTest, DaysSince1970OfTheLocalClock) {
  struct Case {
    int year, month, day, hour, minute;
    uint32_t seconds;
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0},           {1980, 1, 1, 0, 0, 315532800}, {1996, 1, 1, 0, 0, 820454400},
      {1996, 2, 29, 12, 0, 825595200}, {1996, 3, 1, 0, 0, 825638400}, {1997, 7, 15, 10, 15, 868961700},
      {2000, 3, 1, 0, 0, 951868800},    // 2000 is a leap year
      {2100, 3, 1, 0, 0, 4107542400u},  // 2100 is not
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockSeconds(c.year, c.month, c.day, c.hour, c.minute), c.seconds) << c.year << "-" << c.month;
  }
}

LabelRecord Label(std::string_view path, std::string_view text) {
  LabelRecord record;
  record.Path.fill('p');
  record.LabelText.fill('t');
  record.Tail.fill(0x5A);
  SetFieldText(record.Path, path);
  SetFieldText(record.LabelText, text);
  return record;
}

class NewLabelTest : public ::testing::Test {
 protected:
  NewLabelTest() : test_(Options()) {
    RunState& state = run().state;
    state.YappDrives = "C:\\FBB\\YAPP\\,D:\\,";
    state.NewLabelsFlag = "Y";
    state.LastLabelNumber = 4;
    state.DateText = "15-07-1997";
    state.TimeText = "10:00:00 ";
    WriteLabels(4);
  }
  MachineOptions Options() {
    MachineOptions options;
    options.drives.Map('C', dir_.path());
    options.fixed_time = MakeLocalTime(1997, 7, 15, 10, 15, 59);
    return options;
  }
  void WriteLabels(int count) {
    IgnoreDosError(labels_.Close());  // not open yet the first time
    std::string records;
    for (int i = 0; i < count; ++i) records += ToString(Label("A:\\F" + std::to_string(i), "label"));
    dir_.WriteFile("YAPPLBL.DAT", records);
    EXPECT_EQ(labels_.Open("C:\\YAPPLBL.DAT"), DosError::None);
  }
  static std::string ToString(const LabelRecord& record) {
    const auto bytes = record.Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  vorlane::Run& run() { return test_.run; }
  int32_t Count() {
    int32_t count = 0;
    EXPECT_EQ(labels_.RecordCount(count), DosError::None);
    return count;
  }
  // Record index (from 0) as the file on the disk holds it.
  LabelRecord Record(int32_t index) {
    const std::string file = dir_.ReadFile("YAPPLBL.DAT");
    std::array<uint8_t, kLabelRecordSize> bytes{};
    const size_t at = static_cast<size_t>(index) * kLabelRecordSize;
    EXPECT_GE(file.size(), at + kLabelRecordSize) << "no record " << index;
    if (file.size() >= at + kLabelRecordSize)
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kLabelRecordSize, bytes.begin());
    return LabelRecord::FromBytes(bytes);
  }

  TempDir dir_;
  TestRun test_;
  LabelFile labels_{test_.run.machine.dos()};
};

TEST_F(NewLabelTest, TheRecordIsBuiltFromTheBaseAndAppended) {
  const LabelRecord base = Label("A:\\OTHER", "base text");
  MakeNewLabel(run(), labels_, "B:\\GAMES\\DOOM.ZIP", "D:\\GAMES", "Doom", base);
  ASSERT_EQ(Count(), 5);
  const LabelRecord made = Record(4);
  EXPECT_EQ(FieldText(made.Path, WithoutNul::Empty), "B:\\GAMES\\DOOM.ZIP");
  EXPECT_EQ(FieldText(made.LabelText, WithoutNul::Empty), "Doom");
  EXPECT_EQ(std::string(made.Creator.begin(), made.Creator.end()), std::string("SYSOP  \0", 8));
  EXPECT_EQ(made.Number, 5);
  EXPECT_EQ(run().state.LastLabelNumber, 5);
  EXPECT_EQ(made.Created, 868961700u);  // 10:15:59 counts as 10:15
  // What lies after the NULs and the tail come from the base record.
  EXPECT_EQ(made.Tail, base.Tail);
  EXPECT_EQ(made.Path[30], base.Path[30]);
  EXPECT_EQ(made.LabelText[20], base.LabelText[20]);
}

TEST_F(NewLabelTest, DriveLetterIsTheFirstItemThatHoldsTheDirectory) {
  struct Case {
    const char* yapp;
    const char* real_path;
    char letter;
    int index;
  };
  const Case cases[] = {
      {"A:\\GAMES\\X.ZIP", "D:\\GAMES", 'B', 2},
      {"B:\\UTIL\\Y.ZIP", "C:\\FBB\\YAPP\\UTIL", 'A', 1},
      {"C:\\ELSE\\Z.ZIP", "E:\\ELSE", 'C', 0},  // under no item: the letter stays
  };
  int32_t index = 4;
  for (const Case& c : cases) {
    MakeNewLabel(run(), labels_, c.yapp, c.real_path, "d", Label("", ""));
    EXPECT_EQ(Record(index++).Path[0], c.letter) << c.yapp;
    EXPECT_EQ(run().state.YappDriveIndex, c.index) << c.yapp;
  }
}

TEST_F(NewLabelTest, AFortyCharacterDescriptionFillsTheFieldWithoutNul) {
  const std::string forty(40, 'D');
  MakeNewLabel(run(), labels_, "A:\\X", "C:\\FBB\\YAPP", forty, Label("", ""));
  const auto bytes = Record(4).Bytes();
  EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 128), forty + std::string("SYSOP  \0", 8));
}

TEST_F(NewLabelTest, NumbersAdvanceEvenWhenNothingIsWritten) {
  run().state.NewLabelsFlag = "N";
  MakeNewLabel(run(), labels_, "A:\\X", "C:\\FBB\\YAPP", "d", Label("", ""));
  MakeNewLabel(run(), labels_, "A:\\Y", "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(run().state.LastLabelNumber, 6);

  // A name that does not fit the Path field with its NUL makes no label.
  run().state.NewLabelsFlag = "Y";
  MakeNewLabel(run(), labels_, "A:\\" + std::string(77, 'N'), "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(run().state.LastLabelNumber, 7);
  MakeNewLabel(run(), labels_, "A:\\" + std::string(76, 'N'), "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(Count(), 5);

  // A label not written leaves the drive index as a written one does: the
  // next files' letters carry it over.
  run().state.NewLabelsFlag = "N";
  run().state.DebugLog = "C:\\VORLANE.LOG";
  dir_.WriteFile("VORLANE.LOG", "");
  for (const bool debug : {false, true}) {
    run().state.DebugOn = debug;
    run().state.YappDriveIndex = 1;
    MakeNewLabel(run(), labels_, "A:\\Z", "D:\\GAMES", std::string("d\0", 2), Label("", ""));
    EXPECT_EQ(run().state.YappDriveIndex, 2) << debug;
    MakeNewLabel(run(), labels_, "A:\\Z", "E:\\ELSE", std::string("d\0", 2), Label("", ""));
    EXPECT_EQ(run().state.YappDriveIndex, 0) << debug;
  }
  EXPECT_EQ(Count(), 5);
  EXPECT_EQ(run().state.LastLabelNumber, 12);
}

TEST_F(NewLabelTest, A14899RecordFileTakesExactlyOne) {
  WriteLabels(14899);
  MakeNewLabel(run(), labels_, "A:\\X", "C:\\FBB\\YAPP", "d", Label("", ""));
  MakeNewLabel(run(), labels_, "A:\\Y", "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(Count(), 14900);
  EXPECT_EQ(FieldText(Record(14899).Path, WithoutNul::Empty), "A:\\X");
  EXPECT_EQ(run().state.LastLabelNumber, 6);
}

// The listing pass keeps the file's record count: once it says the file is
// full the file is not asked again; below the limit the file says how many
// records it holds now, so a label another program appended meanwhile is
// written behind, never over.
TEST_F(NewLabelTest, TheCountKeptByThePassDecidesOnlyAtTheLimit) {
  int32_t records_in_file = 4;
  MakeNewLabel(run(), labels_, records_in_file, "A:\\X", "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(records_in_file, 5);
  EXPECT_EQ(Count(), 5);

  // FBB appends a label of its own; the count kept is behind the file now.
  const std::string fbb = ToString(Label("A:\\FBB.ZIP", "from FBB"));
  dir_.WriteFile("YAPPLBL.DAT", dir_.ReadFile("YAPPLBL.DAT") + fbb);
  MakeNewLabel(run(), labels_, records_in_file, "A:\\Y", "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(records_in_file, 7);
  EXPECT_EQ(FieldText(Record(5).Path, WithoutNul::Empty), "A:\\FBB.ZIP");
  EXPECT_EQ(FieldText(Record(6).Path, WithoutNul::Empty), "A:\\Y");

  // At the limit nothing is written, and nothing asked.
  records_in_file = kNewLabelLimit;
  MakeNewLabel(run(), labels_, records_in_file, "A:\\Z", "C:\\FBB\\YAPP", "d", Label("", ""));
  EXPECT_EQ(Count(), 7);
  EXPECT_EQ(records_in_file, kNewLabelLimit);
  EXPECT_EQ(run().state.LastLabelNumber, 7) << "the number advances all the same";
}

TEST_F(NewLabelTest, DebugLinesWithTheirNulCharacters) {
  run().state.DebugOn = true;
  run().state.DebugLog = "C:\\VORLANE.LOG";
  dir_.WriteFile("VORLANE.LOG", "");
  MakeNewLabel(run(), labels_, "A:\\X.ZIP", "C:\\FBB\\YAPP", "d", Label("", ""));
  using namespace std::string_literals;
  EXPECT_EQ(dir_.ReadFile("VORLANE.LOG"),
            "Nieuw label voor A:\\X.ZIP maken!\r\n"
            "DataBase.FileName voor A:\\X.ZIP\0 vullen!\r\n"
            "New label created on: 15-07-1997 at 10:00:00 \r\n"
            "Writing new label for A:\\X.ZIP\0\r\n"s);
}

}  // namespace
}  // namespace vorlane
