// The web page as the listing pass hands it its directories and files: its
// index from the directory table, and its rows on the disk as they come.

#include "filelist/html_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filelist/listed_entries.h"
#include "platform/dos/dos_files.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

TEST(HtmlListTest, TheIndexComesFromTheTableAndTheRowsGoToTheDiskAsTheyCome) {
  TempDir dir;
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  RunState& state = t.run.state;
  state.BbsCall = "PI8ZEB";
  state.YappDrives = "C:\\YAPP\\,D:\\PUB\\,";
  state.DirCount = 3;
  state.DirTable[1] = MakeDirEntry("C:\\YAPP\\", "A:\\", "ROOT");
  state.DirTable[2] = MakeDirEntry("C:\\YAPP\\GAMES", "A:\\GAMES", "Games");
  state.DirTable[3] = MakeDirEntry("D:\\PUB\\", "X:\\", "ROOT");  // its letter is its YAPP item's

  TextFile file(t.run.machine.dos());
  ASSERT_EQ(file.Create("C:\\PAGE.HTM"), DosError::None);
  auto page = MakeHtmlList(file);
  page->Start(t.run);
  const std::string host = dir.Path("PAGE.HTM");
  const std::string description(60, 'd');
  const char* const heads[] = {"A:\\", "A:\\GAMES", "B:\\"};
  uintmax_t written_before_end = 0;
  for (int k = 0; k < 3; ++k) {
    page->Directory({state.DirTable[static_cast<size_t>(k + 1)].RealPath, heads[k], "label"});
    for (int i = 0; i < 3000; ++i) page->File({"FILE" + std::to_string(i) + ".TXT", 100, {1997, 7, 15}, description});
    page->DirectoryEnd({300000, 3000, 1000});
  }
  written_before_end = std::filesystem::file_size(host);
  page->ListEnd(3, 9000, 900000);
  page->Finish({});
  ASSERT_EQ(page->Failure(), DosError::None);
  const uintmax_t whole = std::filesystem::file_size(host);
  // Everything but the last block and what the file buffers is on the disk
  // before the page ends.
  EXPECT_GT(written_before_end + 2 * 64 * 1024 + 8192, whole);

  const std::string text = dir.ReadFile("PAGE.HTM");
  const std::string nav =
      "<nav>\n<h2>Directories</h2>\n<ul>\n<li><a href=\"#dir-1\">A:\\</a></li>\n"
      "<li><a href=\"#dir-2\">A:\\GAMES</a></li>\n<li><a href=\"#dir-3\">B:\\</a></li>\n</ul>\n</nav>\n<main>\n";
  const size_t at = text.find(nav);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, text.find("<section"));
  EXPECT_NE(text.find("<h2><a href=\"#dir-3\">B:\\</a></h2>"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
