// The web page as the walk hands it its directories and files: its index
// from the directories its header names, written first, and its rows
// written as they come, so the page never holds more than a block of itself.

#include "filelist/html_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/listed_entries.h"
#include "support/string_sink.h"

namespace vorlane {
namespace {

using testing::StringSink;

TEST(HtmlListTest, TheIndexComesFirstAndTheRowsGoOutAsTheyCome) {
  const std::vector<ListedDirectory> directories = {
      {"C:\\YAPP", "A:\\", "ROOT"}, {"C:\\YAPP\\GAMES", "A:\\GAMES", "Games"}, {"D:\\PUB", "B:\\", "ROOT"}};
  ListHeader header;
  header.bbs = "PI8ZEB";
  header.sysop = "PA3SYS";
  header.date_text = "04-01-2027";
  header.time_text = "03:30:00 ";
  header.directories = directories;
  StringSink sink;
  auto page = MakeHtmlList(sink);
  page->Start(header);
  const std::string description(40, 'd');
  size_t written_before_end = 0;
  for (const ListedDirectory& directory : directories) {
    page->Directory(directory);
    for (int i = 0; i < 3000; ++i) {
      const std::string name = "FILE" + std::to_string(i) + ".TXT";
      page->File({name, 100, {1997, 7, 15}, description});
    }
    page->DirectoryEnd({300000, 3000, 1000});
  }
  written_before_end = sink.text.size();
  page->ListEnd({3, 9000, 900000});
  page->Finish({});
  ASSERT_EQ(page->Failure(), DosError::None);
  // Everything but the last block is written before the page ends.
  EXPECT_GT(written_before_end + 64 * 1024 + 4096, sink.text.size());

  const std::string nav =
      "<nav>\n<h2>Directories</h2>\n<ul>\n<li><a href=\"#dir-1\">A:\\</a></li>\n"
      "<li><a href=\"#dir-2\">A:\\GAMES</a></li>\n<li><a href=\"#dir-3\">B:\\</a></li>\n</ul>\n</nav>\n<main>\n";
  const size_t at = sink.text.find(nav);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, sink.text.find("<section"));
  EXPECT_NE(sink.text.find("<h2><a href=\"#dir-3\">B:\\</a></h2>"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
