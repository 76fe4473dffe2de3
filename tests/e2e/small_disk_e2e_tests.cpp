// A disk that fills up, end to end, on a file system of a fixed size (a
// tmpfs of a few hundred KB): the main list is the job, the other lists are
// extras, written beside it as the walk goes. On the smallest disk that
// takes the main list alone, a run with every other list on still writes
// the main list, byte for byte as without them, and the same labels, and
// warns of each list that gave way; on a disk one page smaller the run ends
// with the main list's disk write error, and the message names the main
// list.

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/run_binary.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryResult;
using testing::SmallDisk;

constexpr int kMoreFiles = 600;  // so that the lists are much more than a buffer each
const char* const kOtherLists[] = {"NewFilesList C:\\FBB\\NEWFILES.TXT", "Utf8List C:\\FBB\\ALLFILES.UTF",
                                   "HtmlList C:\\FBB\\ALLFILES.HTM", "JsonList C:\\FBB\\ALLFILES.JSN"};

struct DiskRun {
  size_t installed_pages = 0;  // what the installation takes before the run
  BinaryResult result;
  std::string list;  // without its creation time; empty when there is none
  std::string labels;
  bool any_other_list = false;
};

// The list with its header's creation time (the second the run came to it)
// left out: two runs compare by everything else.
std::string WithoutCreationTime(std::string list) {
  const std::string_view mark = "List created on ";
  const size_t at = list.find(mark);
  if (at != std::string::npos) list.erase(at + mark.size(), list.find("\r\n", at) - at - mark.size());
  return list;
}

// The sample with kMoreFiles empty files more in C:\YAPP (each gets a new
// label), on a disk of the given pages, the other lists in C:\FBB (not a
// listed folder, so the main list is the same with them or without).
DiskRun RunOnDisk(size_t pages, bool other_lists) {
  testing::TempDir dir;
  const std::string root = dir.MakeDir("disk");
  DiskRun run;
  {
    SmallDisk disk(root, pages);
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", root,
                          std::filesystem::copy_options::recursive);
    for (int i = 1; i <= kMoreFiles; ++i) dir.WriteFile("disk/c/YAPP/F" + std::to_string(i) + ".DAT", "");
    if (other_lists) {
      std::string config = dir.ReadFile("disk/c/FBB/VORLANE.CFG");
      for (const char* list : kOtherLists) {
        std::string line = list;
        line.replace(line.find(' '), 1, " = ");
        config += line + "\r\n";
      }
      dir.WriteFile("disk/c/FBB/VORLANE.CFG", config);
    }
    struct statvfs disk_state {};
    if (statvfs(root.c_str(), &disk_state) == 0) {
      run.installed_pages = (disk_state.f_blocks - disk_state.f_bfree) * disk_state.f_frsize / 4096;
    }
    testing::BinaryRun binary;
    binary.env = {
        {"VORLANE_DRIVE_C", root + "/c"}, {"VORLANE_DRIVE_D", root + "/d"}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
    binary.cwd = root;
    binary.timeout_seconds = 60;
    run.result = testing::RunVorlaneBinary(binary);
    if (dir.Exists("disk/c/YAPP/ALLFILES.TXT"))
      run.list = WithoutCreationTime(dir.ReadFile("disk/c/YAPP/ALLFILES.TXT"));
    run.labels = dir.ReadFile("disk/c/FBB/SYSTEM/YAPPLBL.DAT");
    for (const char* name : {"NEWFILES.TXT", "ALLFILES.UTF", "ALLFILES.HTM", "ALLFILES.JSN"}) {
      run.any_other_list = run.any_other_list || dir.Exists(std::string("disk/c/FBB/") + name);
    }
  }
  return run;
}

TEST(SmallDiskEndToEnd, TheMainListHasItsRoomBeforeTheOtherListsTakeAny) {
  if (const std::string why = SmallDisk::Unavailable(); !why.empty()) GTEST_SKIP() << "no small disk here: " << why;
  // The smallest disk that takes the run with the main list alone.
  size_t enough = 1024;
  const DiskRun roomy_alone = RunOnDisk(enough, false);
  ASSERT_EQ(roomy_alone.result.exit_code, 0) << roomy_alone.result.err;
  size_t too_small = roomy_alone.installed_pages;  // the installation, and no room for the run
  ASSERT_NE(RunOnDisk(too_small, false).result.exit_code, 0);
  while (enough - too_small > 1) {
    const size_t middle = (too_small + enough) / 2;
    (RunOnDisk(middle, false).result.exit_code == 0 ? enough : too_small) = middle;
  }
  const DiskRun alone = RunOnDisk(enough, false);
  ASSERT_EQ(alone.result.exit_code, 0) << alone.result.err;
  ASSERT_GT(alone.list.size(), size_t{kMoreFiles} * 50);

  // On a disk that takes them all, the other lists are there: they need room.
  const DiskRun roomy = RunOnDisk(enough + 256, true);
  ASSERT_EQ(roomy.result.exit_code, 0) << roomy.result.err;
  ASSERT_TRUE(roomy.any_other_list);

  const DiskRun with_others = RunOnDisk(enough, true);
  EXPECT_EQ(with_others.result.exit_code, 0) << with_others.result.err;
  EXPECT_TRUE(with_others.list == alone.list) << "the main list, byte for byte as without the others";
  EXPECT_TRUE(with_others.labels == alone.labels) << "every new label, as without the others";
  EXPECT_EQ(with_others.result.err.find("vorlane: writing"), std::string::npos) << with_others.result.err;
  for (const char* list : kOtherLists) {
    EXPECT_NE(with_others.result.err.find(std::string("vorlane: warning: ") + list +
                                          " could not be written (DOS error 101): it is left as it was"),
              std::string::npos)
        << list << "\n"
        << with_others.result.err;
  }
  EXPECT_FALSE(with_others.any_other_list) << "a list that did not fit is left as it was: not there";

  // One page less: the main list itself does not fit, and the message
  // names it, not a list beside it.
  const DiskRun short_of_room = RunOnDisk(too_small, true);
  EXPECT_EQ(short_of_room.result.exit_code, 101);
  EXPECT_NE(short_of_room.result.err.find("\nRun-Time Error 101: Disk write error.\n"), std::string::npos);
  EXPECT_NE(short_of_room.result.err.find("vorlane: writing: C:\\YAPP\\ALLFILES.TXT ("), std::string::npos)
      << short_of_room.result.err;
  // The other lists gave way before it: each is named by its warning alone.
  std::istringstream lines(short_of_room.result.err);
  for (std::string line; std::getline(lines, line);) {
    for (const char* list : kOtherLists) {
      const std::string_view path = std::string_view(list).substr(std::string_view(list).find(' ') + 1);
      if (line.find(path) == std::string::npos) continue;
      EXPECT_EQ(line, std::string("vorlane: warning: ") + list +
                          " could not be written (DOS error 101): it is left as it was");
    }
  }
  EXPECT_TRUE(short_of_room.list.empty()) << "no list of the run's own: the sample has none before it";
  EXPECT_FALSE(short_of_room.any_other_list);
}

}  // namespace
}  // namespace vorlane
