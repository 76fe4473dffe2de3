#include "platform/capped_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace vorlane::testing {
namespace {

TEST(CappedLogTest, LinesAreAppendedInAFolderMadeForThem) {
  TempDir dir;
  const std::string folder = dir.Path("state/vorlane");
  EXPECT_EQ(AppendToCappedLog(folder, "VORLANE.RUN", "one\n", 100), "");
  EXPECT_EQ(AppendToCappedLog(folder, "VORLANE.RUN", "two\n", 100), "");
  EXPECT_EQ(dir.ReadFile("state/vorlane/VORLANE.RUN"), "one\ntwo\n");
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the user's alone";
}

// At its cap the file becomes NAME.1 (the one before it is dropped) and a
// new one starts: the log holds at most about twice the cap.
TEST(CappedLogTest, AtItsCapTheFileTurnsOver) {
  TempDir dir;
  const std::string line = std::string(9, 'x') + "\n";  // 10 bytes
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AppendToCappedLog(dir.path(), "L", line, 25), "");
  EXPECT_EQ(dir.ReadFile("L").size(), 30u) << "the cap is looked at before a line, which always goes in whole";
  EXPECT_EQ(AppendToCappedLog(dir.path(), "L", "new\n", 25), "");
  EXPECT_EQ(dir.ReadFile("L"), "new\n");
  EXPECT_EQ(dir.ReadFile("L.1").size(), 30u);
  for (int i = 0; i < 4; ++i) AppendToCappedLog(dir.path(), "L", line, 25);
  EXPECT_EQ(dir.ReadFile("L.1"), "new\n" + line + line + line) << "the older one is gone";
  EXPECT_EQ(dir.ReadFile("L"), line);
}

TEST(CappedLogTest, NothingButARegularFileIsWrittenAndNeverThroughALink) {
  TempDir dir;
  dir.WriteFile("target", "the sysop's own file\n");
  std::filesystem::create_symlink(dir.Path("target"), dir.Path("LINK"));
  EXPECT_EQ(AppendToCappedLog(dir.path(), "LINK", "line\n", 100), "Permission denied");
  EXPECT_EQ(dir.ReadFile("target"), "the sysop's own file\n");
  ASSERT_EQ(mkfifo(dir.Path("FIFO").c_str(), 0600), 0);
  EXPECT_NE(AppendToCappedLog(dir.path(), "FIFO", "line\n", 100), "") << "refused at once, no reader waited for";
  dir.MakeDir("FOLDER");
  EXPECT_NE(AppendToCappedLog(dir.path(), "FOLDER", "line\n", 100), "");
  EXPECT_EQ(AppendToCappedLog("", "L", "line\n", 100), "no folder for it");
}

}  // namespace
}  // namespace vorlane::testing
