// The YAPP form of a path: the items of YappDrives and the DOS path a YAPP
// path resolves to.

#include "labels/yapp_path.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace vorlane::testing {
namespace {

TEST(YappPathTest, ItemsAndResolvedPaths) {
  EXPECT_EQ(YappItem("C:\\YAPP\\,D:\\PUB\\,", 1), "C:\\YAPP\\");
  EXPECT_EQ(YappItem("C:\\YAPP\\,D:\\PUB\\,", 2), "D:\\PUB\\");
  EXPECT_EQ(YappItem("C:\\YAPP\\,D:\\PUB\\,", 3), "");
  EXPECT_EQ(YappItem("C:\\YAPP\\,D:\\PUB\\,", 0), "");
  EXPECT_EQ(YappItem("C:\\YAPP\\", 1), "");  // no comma: no item

  TestRun test;
  vorlane::Run& run = test.run;
  run.state.YappDrives = "C:\\YAPP\\,D:\\PUB\\,";
  struct Case {
    const char* yapp;
    const char* dos;
    int index_after;
  };
  // In this order: each case starts from the index the one before left.
  const Case cases[] = {
      {"a:\\X", "C:\\YAPP\\X", 0},  // no letter yet: the first item
      {"B:\\UTIL\\ZIP", "D:\\PUB\\UTIL\\ZIP", 2},
      {"1:\\NEXT", "D:\\PUB\\NEXT", 2},  // not a drive letter: kept from before
      {"A:\\", "C:\\YAPP\\", 1},         // a root: the item alone
      {"B:", "D:\\PUB\\", 2},
      {"C:\\ETC", "ETC", 3},  // no third item: the rest alone
      {"", "", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveYappPath(run, c.yapp), c.dos) << c.yapp;
    EXPECT_EQ(run.state.YappDriveIndex, c.index_after) << c.yapp;
  }
}

// The item that holds a directory: the Linux FBB's drives as items of their
// own (C:\ for C:), or folders of drives (their YAPP items).
TEST(YappPathTest, TheItemThatHoldsADirectory) {
  const std::string drives = "A:\\,B:\\,C:\\,D:\\,E:\\,F:\\,G:\\,H:\\,";
  const std::string folders = "C:\\a\\,C:\\ab\\,D:\\,";
  struct Case {
    const std::string& items;
    std::string path;
    int item;
  };
  const Case cases[] = {
      {drives, "C:", 3},
      {drives, "C:\\yapp", 3},
      {drives, "c:\\yapp\\util", 3},      // letter case aside
      {drives, "E:\\pub\\Field A:B", 5},  // a colon in a name is no drive
      {drives, "I:\\", 0},                // beyond the eight
      {folders, "C:\\ab\\x", 2},          // C:\a is no folder above C:\ab
      {folders, "C:\\a", 1},
      {folders, "D:\\yapp", 3},
      {folders, "C:\\", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(YappItemHolding(c.items, c.path), c.item) << c.path;
}

}  // namespace
}  // namespace vorlane::testing
