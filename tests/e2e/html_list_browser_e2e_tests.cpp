// The web page of the sample run in a real browser: Debian's chromium,
// headless, with every connection sent to a proxy that is not there. The
// rendered DOM holds every file of the list in its directory's table, a
// hostile label and file name are text and nothing else, and the page
// draws a screenshot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "labels/label_record.h"
#include "platform/cp437.h"
#include "support/png_reading.h"
#include "support/list_reader.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::SamplePlace;

std::string Escaped(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// Chromium as a test may run it: no sandbox (root), no GPU, its profile in
// the test's place, and every request to a proxy on a port nobody serves.
std::string Chromium(const SamplePlace& place, const std::string& what, const std::string& page) {
  return "timeout 90 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run "
         "--disable-background-networking --disable-component-update --disable-sync "
         "--proxy-server=127.0.0.1:9 --proxy-bypass-list='<-loopback>' --user-data-dir=" +
         place.dir().Path("chromium") + " " + what + " file://" + page + " 2>/dev/null";
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

bool ChromiumInstalled() { return std::system("command -v chromium > /dev/null 2>&1") == 0; }

// The sample with the web page asked for, and one more label appended to its
// label file (for a file of the UTIL folder).
void AskForThePage(const SamplePlace& place, const char* path, const char* text) {
  place.FreshCopy();
  std::ofstream(place.Host("c/FBB/VORLANE.CFG"), std::ios::app | std::ios::binary)
      << "HtmlList = C:\\FBB\\ALLFILES.HTM\r\n";
  LabelRecord label;
  SetFieldText(label.Path, path);
  SetFieldText(label.LabelText, text);
  const auto raw = label.Bytes();
  std::ofstream(place.Host("c/FBB/SYSTEM/YAPPLBL.DAT"), std::ios::app | std::ios::binary)
      .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
}

TEST(HtmlListInABrowser, EveryFileInItsTableAndNothingRuns) {
  if (!ChromiumInstalled()) GTEST_SKIP() << "chromium is not installed (tools/install-deps.sh test)";
  SamplePlace place;
  // A name that would be markup, and a label whose text is.
  AskForThePage(place, "A:\\UTIL\\EVIL.ZIP", "<script>x.zip</script><img src=x>&amp;");
  std::ofstream(place.Host("c/YAPP/UTIL/<script>x.zip")) << "x";
  std::ofstream(place.Host("c/YAPP/UTIL/EVIL.ZIP")) << "x";

  const auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string page_path = place.Host("c/FBB/ALLFILES.HTM");
  const std::string page = place.Read("c/FBB/ALLFILES.HTM").value_or("");
  ASSERT_FALSE(page.empty());
  // Nothing in the page could fetch anything or run anything.
  for (const char* fetching : {"http:", "https:", "src=\"", "<link", "@import", "url(", "<script", "<img"}) {
    EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
  }

  const std::string dom = Output(Chromium(place, "--dump-dom", page_path));
  ASSERT_NE(dom.find("</html>"), std::string::npos) << dom.substr(0, 500);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_EQ(dom.find("<img"), std::string::npos);
  EXPECT_NE(dom.find("<td>&lt;script&gt;x.zip&lt;/script&gt;&lt;img src=x&gt;&amp;amp;</td>"), std::string::npos);

  // The main list's blocks, in order, each with its files: the page has a
  // section for each with the same path and the same names in its table.
  const std::string list = place.Read("c/YAPP/ALLFILES.TXT").value_or("");
  std::string problem;
  const auto read = testing::ReadFileList(list, &problem);
  ASSERT_TRUE(read.has_value()) << problem;
  std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
  for (const testing::ListedDirectory& directory : read->directories) {
    blocks.push_back({Cp437ToUtf8(directory.fbb_path), {}});
    for (const testing::ListedFile& file : directory.files) blocks.back().second.push_back(Cp437ToUtf8(file.name));
  }
  ASSERT_EQ(blocks.size(), 10u);
  size_t files = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string id = "dir-" + std::to_string(i + 1);
    const size_t start = dom.find("<section id=\"" + id + "\">");
    ASSERT_NE(start, std::string::npos) << id;
    const std::string section = dom.substr(start, dom.find("</section>", start) - start);
    EXPECT_NE(section.find("<h2><a href=\"#" + id + "\">" + Escaped(blocks[i].first) + "</a></h2>"), std::string::npos)
        << section.substr(0, 300);
    EXPECT_NE(dom.find("<li><a href=\"#" + id + "\">" + Escaped(blocks[i].first) + "</a></li>"), std::string::npos);
    for (const std::string& name : blocks[i].second) {
      EXPECT_NE(section.find("<tr><td>" + Escaped(name) + "</td>"), std::string::npos)
          << name << " in " << blocks[i].first;
      ++files;
    }
  }
  EXPECT_GE(files, 30u);
  EXPECT_NE(dom.find("<p>Files: " + std::to_string(files) + "</p>"), std::string::npos);

  // A phone's width and a desktop's draw the page: screenshots of more than
  // one colour, kept in docs/screenshots when VORLANE_UPDATE_SCREENSHOTS is set.
  for (const int width : {400, 1200}) {
    SCOPED_TRACE(width);
    const std::string shot = place.dir().Path("page-" + std::to_string(width) + ".png");
    Output(Chromium(place, "--window-size=" + std::to_string(width) + ",900 --screenshot=" + shot, page_path));
    const auto png = testing::DecodePng(testing::ReadHostFile(shot).value_or(""));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, width);
    EXPECT_EQ(png->height, 900);
    std::set<uint32_t> colours;
    for (int y = 0; y < png->height; y += 3) {
      for (int x = 0; x < png->width; x += 3) colours.insert(png->At(x, y));
    }
    EXPECT_GT(colours.size(), 10u);
    if (std::getenv("VORLANE_UPDATE_SCREENSHOTS") != nullptr) {
      std::filesystem::copy_file(
          shot, std::string(VORLANE_SOURCE_DIR) + "/docs/screenshots/file-list-page-" + std::to_string(width) + ".png",
          std::filesystem::copy_options::overwrite_existing);
    }
  }
}

// At a phone's width nothing scrolls sideways: the document is as wide as
// the window, and each file is still in its table. Headless Chromium draws
// no window narrower than 500 pixels, so the page is shown in a frame of the
// phone's width, by a page of the test's beside it (the page itself runs no
// script), which writes the frame's widths into its own title.
TEST(HtmlListInABrowser, APhonesWidthNeedsNoSidewaysScrolling) {
  if (!ChromiumInstalled()) GTEST_SKIP() << "chromium is not installed (tools/install-deps.sh test)";
  SamplePlace place;
  // A long name with no blank, and a long description: the hardest to fit.
  AskForThePage(place, "A:\\UTIL\\LONGWORD.ZIP", "Averyveryverylongwordwithoutanyblankinit");
  std::ofstream(place.Host("c/YAPP/UTIL/LONGWORD.ZIP")) << "x";
  ASSERT_EQ(place.Run().exit_code, 0);
  for (const int width : {400, 360}) {
    SCOPED_TRACE(width);
    const std::string probe = place.Host("c/FBB/probe.html");
    std::ofstream(probe, std::ios::binary)
        << "<!DOCTYPE html><html><head><title>-</title></head><body style=\"margin:0\">"
           "<iframe id=\"page\" src=\"ALLFILES.HTM\" style=\"border:0;height:900px;width:"
        << width
        << "px\"></iframe><script>addEventListener('load',()=>{const d=document.getElementById('page')"
           ".contentDocument;document.title='scroll='+d.documentElement.scrollWidth+' window='+"
           "d.defaultView.innerWidth+' rows='+d.querySelectorAll('tbody tr').length+' overflowing='+"
           "[...d.querySelectorAll('*')].filter(e=>e.scrollWidth>e.clientWidth+1&&e.clientWidth>0).length})"
           "</script></body></html>";
    const std::string dom =
        Output(Chromium(place, "--allow-file-access-from-files --virtual-time-budget=2000 --dump-dom", probe));
    std::smatch widths;
    std::regex_search(dom, widths,
                      std::regex("<title>scroll=(\\d+) window=(\\d+) rows=(\\d+) overflowing=(\\d+)</title>"));
    ASSERT_EQ(widths.size(), 5u) << dom.substr(0, 400);
    EXPECT_EQ(widths[2].str(), std::to_string(width));
    EXPECT_EQ(widths[1].str(), widths[2].str()) << "the document's scroll width is the window's";
    EXPECT_GE(std::stoi(widths[3].str()), 30) << "every file a row";
    EXPECT_EQ(widths[4].str(), "0") << "no table or text that scrolls sideways on its own";
  }
}

// Sizes are grouped as the totals are, and a footer's blank first line stays.
TEST(HtmlListInABrowser, SizesGroupedAndTheFootersBlankLinesKept) {
  SamplePlace place;
  place.FreshCopy();
  std::ofstream(place.Host("c/FBB/VORLANE.CFG"), std::ios::app | std::ios::binary)
      << "HtmlList = C:\\FBB\\ALLFILES.HTM\r\n";
  std::ofstream(place.Host("c/FBB/FOOTER.TXT"), std::ios::binary) << "\r\nAfter a blank line\r\n";
  std::ofstream(place.Host("c/YAPP/UTIL/BIG.BIN"), std::ios::binary) << std::string(1234567, 'x');
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string page = place.Read("c/FBB/ALLFILES.HTM").value_or("");
  EXPECT_NE(page.find("<tr><td>BIG.BIN</td><td>1,234,567</td>"), std::string::npos);
  EXPECT_NE(page.find("<pre>\n\nAfter a blank line\n</pre>"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
