#include "platform/capped_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

// A line cut short (here by a file-size limit in a child, SIGXFSZ ignored
// as the program ignores it) is cut off again with the host's reason; a log
// an earlier failure left without its line end (a cut that failed too, a
// crash) gets the end first, so the next line stands on its own.
TEST(CappedLogTest, OnlyWholeLinesStayInTheLog) {
  TempDir dir;
  const std::string before = "one\n" + std::string(60, 'x') + "\n";
  dir.WriteFile("L", before);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{before.size() + 10, before.size() + 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(AppendToCappedLog(dir.path(), "L", std::string(40, 'y') + "\n", 1000) == "File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reason is the host's: " << status;
  EXPECT_EQ(dir.ReadFile("L"), before);

  dir.WriteFile("L", before + "torn");
  EXPECT_EQ(AppendToCappedLog(dir.path(), "L", "two\n", 1000), "");
  EXPECT_EQ(dir.ReadFile("L"), before + "torn\ntwo\n");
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
