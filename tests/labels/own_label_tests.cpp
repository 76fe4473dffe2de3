// The tests of a label this program made and nobody changed: its Creator,
// its stamp and its text against the classic description. (That
// description itself is the files' own, tested with them.)

#include "labels/own_label.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

TEST(IsOwnLabelRecord, TakesOnlyTheProgramsCreatorAndAWholeMinute) {
  struct Case {
    std::string creator;
    uint32_t created;
    bool own;
  };
  const Case cases[] = {
      {std::string(kOwnCreator), 868961700, true},        // 15 July 1997 10:15
      {std::string(kOwnCreator), 0, true},                // the clock's start is a whole minute too
      {std::string(kOwnCreator), 868961717, false},       // seconds: someone else's stamp
      {std::string("SYSOP\0\0\0", 8), 868961700, false},  // another program's SYSOP
      {std::string("sysop  \0", 8), 868961700, false},    // letter case counts
      {std::string("PA3SYS \0", 8), 868961700, false},    // a person's call
      {std::string("SYSOP  X", 8), 868961700, false},     // no NUL at the end
  };
  for (const Case& c : cases) {
    LabelRecord record;
    CopyIntoField(record.Creator, c.creator);
    record.Created = c.created;
    EXPECT_EQ(IsOwnLabelRecord(record), c.own) << c.creator << " " << c.created;
  }
}

TEST(IsUntouchedOwnLabel, TakesTheOwnFieldsAndTheClassicTextOnly) {
  const std::string classic = "Text file";  // a description: no NUL
  struct Case {
    std::string creator;
    uint32_t created;
    std::string text;
    bool untouched;
  };
  const Case cases[] = {
      {std::string(kOwnCreator), 868961700, "Text file", true},
      {std::string(kOwnCreator), 868961700, "Text file, by hand", false},  // changed by a person
      {std::string(kOwnCreator), 868961700, "Text", false},
      {std::string(kOwnCreator), 868961717, "Text file", false},     // a stamp with seconds
      {std::string("PA3XYZ \0", 8), 868961700, "Text file", false},  // an uploader's, the same words
  };
  for (const Case& c : cases) {
    LabelRecord record;
    CopyIntoField(record.Creator, c.creator);
    record.Created = c.created;
    SetFieldText(record.LabelText, c.text);
    EXPECT_EQ(IsUntouchedOwnLabel(record, classic), c.untouched) << c.text << " " << c.created;
  }
  // A 40-character text fills its field without a NUL.
  LabelRecord full;
  CopyIntoField(full.Creator, kOwnCreator);
  CopyIntoField(full.LabelText, std::string(40, 'x'));
  EXPECT_TRUE(IsUntouchedOwnLabel(full, std::string(40, 'x')));
}

}  // namespace
}  // namespace vorlane
