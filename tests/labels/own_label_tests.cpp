// The first two tests of a label this program made: its Creator and its
// stamp. (The third, its text, is tested end to end with the files.)

#include "filelist/improve_label.h"

#include <gtest/gtest.h>

#include <string>

#include "filelist/new_label.h"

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

}  // namespace
}  // namespace vorlane
