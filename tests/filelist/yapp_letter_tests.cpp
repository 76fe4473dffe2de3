#include "filelist/yapp_letter.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TestRun;

TEST(MapYappLetterTest, TheLastItemHoldingThePathWins) {
  TestRun t;
  RunState& state = t.run.state;
  state.YappDrives = "C:\\FBB\\YAPP\\,C:\\FBB\\YAPPX\\,D:\\,";
  struct Case {
    const char* real_path;
    char letter_in;
    char letter_out;
  };
  const Case cases[] = {
      {"C:\\FBB\\YAPP", 'C', 'B'},         // inside both items: the last match
      {"C:\\FBB\\YAPP\\GAMES", 'C', 'B'},  // inside none: the letter carries over
      {"D:\\", 'D', 'C'},
      {"D:\\UTIL", 'D', 'C'},
  };
  for (const Case& c : cases) EXPECT_EQ(MapYappLetter(t.run, c.real_path, c.letter_in), c.letter_out) << c.real_path;
  // In two steps, the item found once for a directory's many files: the
  // same letters, the same index carried over.
  state.YappDriveIndex = 0;
  for (const Case& c : cases) {
    const int holding = MappedYappItem(t.run, c.real_path);
    for (int file = 0; file < 2; ++file) {
      EXPECT_EQ(MapYappLetter(t.run, holding, c.letter_in), c.letter_out) << c.real_path;
    }
  }
  state.YappDriveIndex = 0;
  EXPECT_EQ(MapYappLetter(t.run, "E:\\NOWHERE", 'E'), 'E');  // index 0: unchanged
}
}  // namespace
}  // namespace vorlane
