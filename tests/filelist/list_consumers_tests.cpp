// The lists as consumers of the walk's values, each fed alone, without a
// machine: the web page, the JSON document, the text lists and the fan-out
// that feeds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "filelist/html_list.h"
#include "filelist/json_list.h"
#include "filelist/list_fan_out.h"
#include "filelist/list_writer.h"
#include "filelist/new_files_list.h"
#include "filelist/text_list.h"
#include "platform/exit.h"
#include "support/string_sink.h"

namespace vorlane {
namespace {

using testing::StringSink;

// The first label holds &, < and >, which the page must escape and JSON must leave as they are.
// The second directory has an empty label and gets no files, so both of those cases run in the
// same walk.
const ListedDirectory kDirectories[] = {
    {"C:\\YAPP\\", "A:\\", "Root & <more>"},
    {"C:\\YAPP\\EMPTY\\", "A:\\EMPTY\\", ""},
};

// The directories stay empty here: the JSON document takes its directories from the walk, and the
// page's test sets them itself. The blank at the end of the time is kept where the page shows the
// time, but must be gone from the joined form 1997-07-15T09:05:03.
ListHeader Header() {
  ListHeader header;
  header.bbs = "PI8ZEB";
  header.sysop = "PA3SYS";
  header.date_text = "15-07-1997";
  header.time_text = "09:05:03 ";
  return header;
}

// A small walk: two directories, the first with two files (one labelled,
// new, its description holding a quote, a backslash and CP437 bytes), the
// second empty; a two-line footer.
void FeedWalk(ListConsumer& list, const ListHeader& header = Header()) {
  // This is the order a consumer relies on: Start, then for each directory its Directory, its File
  // calls and its DirectoryEnd, then ListEnd and Finish. The tests read Failure and the sink's
  // closes after Finish, because a list may still hold text back until then.
  list.Start(header);
  list.Directory(kDirectories[0]);
  // Byte 0x82 is e-acute in code page 437, so it must come out as C3 A9 in the UTF-8 lists. The
  // two flags at the end are from_label and is_new.
  list.File({"A.ZIP", 1234, DosDateTime{1997, 7, 14, 8, 30, 2}, "Say \"hi\" \\ caf\x82", true, true});
  // A date without a time counts as midnight: JSON gives 1996-01-02T00:00:00.
  list.File({"B.TXT", 0, DosDateTime{1996, 1, 2}, "Normal ASCII text file.", false, false});
  // Bytes, files and free bytes, worked out by hand from the files above: 1234 + 0 = 1234 in 2
  // files. Change a file's size and this sum, the totals in ListEnd and the expected texts below
  // must change with it.
  list.DirectoryEnd({1234, 2, 5000000});
  list.Directory(kDirectories[1]);
  list.DirectoryEnd({0, 0, 5000000});
  list.ListEnd({2, 2, 1234});
  list.Finish({"73 de PA3SYS", "<bye>"});
}

// The text is compared whole, so a change in indent, comma or key order fails here. It also pins
// what JSON leaves out: neither the new flag of A.ZIP nor the footer lines appear, and the empty
// directory's files close on the same line as [].
TEST(JsonListTest, TheWholeDocumentOfASmallWalk) {
  StringSink sink;
  const std::unique_ptr<ListConsumer> json = MakeJsonList(sink);
  FeedWalk(*json);
  EXPECT_EQ(json->Failure(), DosError::None);
  EXPECT_EQ(sink.closes, 1);
  EXPECT_EQ(sink.text,
            "{\n"
            "  \"format\": \"vorlane-file-list\",\n"
            "  \"version\": 1,\n"
            "  \"bbs\": \"PI8ZEB\",\n"
            "  \"sysop\": \"PA3SYS\",\n"
            "  \"created\": \"1997-07-15T09:05:03\",\n"
            "  \"directories\": [\n"
            "    {\n"
            "      \"dos_path\": \"C:\\\\YAPP\\\\\",\n"
            "      \"fbb_path\": \"A:\\\\\",\n"
            "      \"label\": \"Root & <more>\",\n"
            "      \"files\": [\n"
            "        {\"name\": \"A.ZIP\", \"size\": 1234, \"date\": \"1997-07-14T08:30:02\", "
            "\"description\": \"Say \\\"hi\\\" \\\\ caf\xC3\xA9\", \"source\": \"label\"},\n"
            "        {\"name\": \"B.TXT\", \"size\": 0, \"date\": \"1996-01-02T00:00:00\", "
            "\"description\": \"Normal ASCII text file.\", \"source\": \"generated\"}\n"
            "      ],\n"
            "      \"bytes\": 1234,\n"
            "      \"file_count\": 2,\n"
            "      \"free_bytes\": 5000000\n"
            "    },\n"
            "    {\n"
            "      \"dos_path\": \"C:\\\\YAPP\\\\EMPTY\\\\\",\n"
            "      \"fbb_path\": \"A:\\\\EMPTY\\\\\",\n"
            "      \"label\": \"\",\n"
            "      \"files\": [],\n"
            "      \"bytes\": 0,\n"
            "      \"file_count\": 0,\n"
            "      \"free_bytes\": 5000000\n"
            "    }\n"
            "  ],\n"
            "  \"totals\": {\"directories\": 2, \"files\": 2, \"bytes\": 1234}\n"
            "}\n");
}

// With no Directory call between Start and ListEnd, the array must still be opened and closed, as
// [] followed by one comma, or the document would not parse. The empty braces give totals of zero.
TEST(JsonListTest, AWalkWithoutDirectories) {
  StringSink sink;
  const std::unique_ptr<ListConsumer> json = MakeJsonList(sink);
  json->Start(Header());
  json->ListEnd({});
  json->Finish({});
  EXPECT_NE(sink.text.find("\"directories\": [],\n  \"totals\": {\"directories\": 0, \"files\": 0, \"bytes\": 0}\n}\n"),
            std::string::npos)
      << sink.text;
}

// The page's parts, in their order, each text escaped; the index of the
// directories comes before the sections it links to.
TEST(HtmlListTest, ThePartsOfASmallWalkInTheirOrder) {
  StringSink sink;
  const std::unique_ptr<ListConsumer> html = MakeHtmlList(sink);
  ListHeader header = Header();
  header.directories = kDirectories;  // known before the walk: its index comes first
  FeedWalk(*html, header);
  EXPECT_EQ(html->Failure(), DosError::None);
  EXPECT_EQ(sink.closes, 1);
  const std::string& page = sink.text;
  // Numbers are grouped (1234 becomes 1,234) and dates stand day first, while the datetime
  // attribute keeps the ISO order.
  const char* parts[] = {
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
      "<title>Files of PI8ZEB</title>\n<style>",
      "</style>\n</head>\n<body>\n<header>\n<h1>Files of PI8ZEB</h1>\n<p>PA3SYS SysOp of PI8ZEB</p>\n"
      "<p>List created on <time datetime=\"1997-07-15T09:05:03\">15-07-1997 09:05:03 </time></p>\n</header>\n",
      "<nav>\n<h2>Directories</h2>\n<ul>\n<li><a href=\"#dir-1\">A:\\</a></li>\n"
      "<li><a href=\"#dir-2\">A:\\EMPTY\\</a></li>\n</ul>\n</nav>\n<main>\n",
      "<section id=\"dir-1\">\n<h2><a href=\"#dir-1\">A:\\</a></h2>\n<p>Root &amp; &lt;more&gt;</p>\n",
      "<tr><td>A.ZIP</td><td>1,234</td><td>14-07-1997</td><td>Say &quot;hi&quot; \\ caf\xC3\xA9</td></tr>\n",
      "<tr><td>B.TXT</td><td>0</td><td>02-01-1996</td><td>Normal ASCII text file.</td></tr>\n",
      "<tfoot><tr><td>2 file(s)</td><td>1,234</td><td colspan=\"2\">DiskFree: 5,000,000 bytes</td></tr></tfoot>",
      // An empty label gives no paragraph.
      "<section id=\"dir-2\">\n<h2><a href=\"#dir-2\">A:\\EMPTY\\</a></h2>\n<div class=\"table\">",
      "</main>\n<section id=\"totals\">\n<h2>Totals</h2>\n<p>Directories: 2</p>\n<p>Files: 2</p>\n"
      "<p>Bytes: 1,234</p>\n</section>\n<footer>\n",
      "<pre>\n73 de PA3SYS\n&lt;bye&gt;\n</pre>\n</footer>\n</body>\n</html>\n",
  };
  // The search for a part starts where the one before it ended, so a part that is present but too
  // early counts as missing. Text between two parts, such as the style sheet, is skipped
  // unchecked.
  size_t at = 0;
  for (const char* part : parts) {
    const size_t found = page.find(part, at);
    // This must stop the test: going on with npos would wrap the position computed below and make
    // the later searches meaningless.
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << part;
    at = found + std::string_view(part).size();
  }
  EXPECT_EQ(at, page.size()) << "nothing after the end of the document";
}

// A list whose file fails keeps its first failure, writes no more and is
// still closed: the run goes on without it.
TEST(ListConsumersTest, AFailedWriteIsKeptAndTheListClosed) {
  struct Case {
    const char* name;
    std::unique_ptr<ListConsumer> (*make)(ListSink&);
  };
  // The table needs makers that take a sink alone. MakeTextList takes an encoding and its checks
  // as well, so a lambda without captures, which converts to the plain function pointer, fills
  // them in.
  const Case cases[] = {
      {"json", MakeJsonList},
      {"html", MakeHtmlList},
      {"new files", MakeNewFilesList},
      {"utf-8 twin",
       [](ListSink& sink) { return MakeTextList(sink, LineEncoding::Utf8Lf, ListChecks::KeepTheFailure); }},
  };
  for (const Case& c : cases) {
    // A first run with a sink that has room for everything gives the full text, both to measure
    // and to compare with.
    StringSink whole;
    FeedWalk(*c.make(whole));
    StringSink sink;
    // Half of the list's own length makes the write fail whatever the format, without a fixed
    // number to keep up to date.
    sink.room = whole.text.size() / 2;
    const std::unique_ptr<ListConsumer> list = c.make(sink);
    FeedWalk(*list);
    EXPECT_EQ(list->Failure(), DosError::DiskWrite) << c.name;
    EXPECT_EQ(sink.closes, 1) << c.name;
    // What reached the sink must be a prefix of the full list. A later write that got through
    // after the failed one would leave a gap and break the match.
    EXPECT_EQ(whole.text.compare(0, sink.text.size(), sink.text), 0) << c.name << ": a start of the whole list";
    EXPECT_LT(sink.text.size(), whole.text.size()) << c.name;
  }
}

// The main list's failure ends the run at the write that failed.
TEST(ListConsumersTest, TheMainListsFailureEndsTheRun) {
  StringSink sink;
  sink.room = 100;
  const std::unique_ptr<ListConsumer> list = MakeTextList(sink, LineEncoding::Cp437CrLf, ListChecks::EndTheRun);
  try {
    FeedWalk(*list);
    // Reached if no RunExit came out of the walk; without it a list that swallowed its failure
    // would pass.
    FAIL() << "the run went on";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, 101);
  }
  EXPECT_LE(sink.text.size(), 100u);
}

// The UTF-8 twin has the main list's very lines, in UTF-8 with LF.
TEST(ListConsumersTest, TheTwinHasTheMainListsLinesInUtf8) {
  StringSink main_sink, twin_sink;
  const std::unique_ptr<ListConsumer> main_list =
      MakeTextList(main_sink, LineEncoding::Cp437CrLf, ListChecks::EndTheRun);
  const std::unique_ptr<ListConsumer> twin = MakeTextList(twin_sink, LineEncoding::Utf8Lf, ListChecks::KeepTheFailure);
  FeedWalk(*main_list);
  FeedWalk(*twin);
  // The frame's corner and bars are C9 CD CD in code page 437, one byte each, and three bytes each
  // in UTF-8: E2 95 94, then E2 95 90 twice.
  EXPECT_NE(main_sink.text.find(" \xC9\xCD\xCD"), std::string::npos);
  EXPECT_NE(twin_sink.text.find(" \xE2\x95\x94\xE2\x95\x90\xE2\x95\x90"), std::string::npos);  // the same frame
  EXPECT_NE(twin_sink.text.find("Say \"hi\" \\ caf\xC3\xA9\n"), std::string::npos);
  EXPECT_NE(twin_sink.text.find("\n73 de PA3SYS\n<bye>\n"), std::string::npos);
  // The main list is counted by CR LF pairs and the twin by LF alone, so a line dropped, added or
  // split in one of them shows as a difference.
  size_t main_lines = 0, twin_lines = 0;
  for (size_t at = 0; (at = main_sink.text.find("\r\n", at)) != std::string::npos; at += 2) ++main_lines;
  for (char c : twin_sink.text) twin_lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(twin_lines, main_lines);
  EXPECT_EQ(twin_sink.text.find('\r'), std::string::npos);
}

// What a consumer was given, one line a value.
class LoggedList final : public ListConsumer {
 public:
  void Start(const ListHeader& header) override {
    log += "start " + std::string(header.bbs) + " " + std::string(header.date_text) + " " +
           std::to_string(header.directories.size()) + " directories\n";
    for (const ListedDirectory& d : header.directories) log += "  table " + std::string(d.fbb_path) + "\n";
  }
  void Directory(const ListedDirectory& d) override {
    log += "directory " + std::string(d.dos_path) + " " + std::string(d.fbb_path) + " " + std::string(d.label) + "\n";
  }
  // Of the date just the year is logged, and " new" is added when the flag is set. The first file
  // of FeedWalk gives "file A.ZIP 1234 1997", its description, then " label new".
  void File(const ListedFile& f) override {
    log += "file " + std::string(f.name) + " " + std::to_string(f.size) + " " + std::to_string(f.date.year) + " " +
           std::string(f.description) + (f.from_label ? " label" : " generated") + (f.is_new ? " new" : "") + "\n";
  }
  void DirectoryEnd(const DirectorySum& s) override {
    log += "sum " + std::to_string(s.bytes) + " " + std::to_string(s.files) + " " + std::to_string(s.free_bytes) + "\n";
  }
  void ListEnd(const ListTotals& t) override {
    log += "totals " + std::to_string(t.directories) + " " + std::to_string(t.files) + " " + std::to_string(t.bytes) +
           "\n";
  }
  void Finish(const std::vector<std::string>& footer) override {
    log += "finish " + std::to_string(footer.size()) + "\n";
  }
  // Returns the field below, which no call of the walk changes: a test sets it to make this list
  // look failed.
  DosError Failure() const override { return failure; }

  std::string log;
  DosError failure = DosError::None;
};

// No walk is needed, since the failures are set by hand. The second list fails first and is
// reported; once the first list fails too, its AccessDenied takes over. So the order of the Add
// calls decides, not the order in time, and the fan-out has to ask its lists again at each call.
// The lists are declared before the fan-out and so outlive it.
TEST(ListFanOutTest, TheFirstFailureInTheListsOrder) {
  LoggedList first, second;
  ListFanOut lists;
  lists.Add(first);
  lists.Add(second);
  EXPECT_EQ(lists.Failure(), DosError::None);
  second.failure = DosError::DiskWrite;
  EXPECT_EQ(lists.Failure(), DosError::DiskWrite);
  first.failure = DosError::AccessDenied;
  EXPECT_EQ(lists.Failure(), DosError::AccessDenied);
}

}  // namespace
}  // namespace vorlane
