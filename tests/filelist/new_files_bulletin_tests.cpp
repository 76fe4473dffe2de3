// The new-files bulletin's text and the choice of its files, and the Atom
// feed's entries, each from values alone.

#include <gtest/gtest.h>

#include <sstream>

#include "filelist/atom_feed.h"
#include "filelist/list_sink.h"
#include "filelist/new_files_bulletin.h"
#include "filelist/new_label.h"
#include "labels/label_file.h"
#include "platform/dos/dos_files.h"
#include "run/import_message.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

// Builds made-up file entries, runs the bulletin and feed functions on them and compares the text
// or stamp that comes back. The helpers at the top supply entries that differ only in the fields a
// test cares about and split a text into lines. Wrapping, exact wording and the stamp carried from
// one night to the next are tested on strings and values in memory. The feed test alone writes a
// file, through a DOS drive mapped to a temporary folder, and searches the XML read back from it.
NewFile File(std::string name, std::string description, uint32_t created = 1000, uint32_t size = 2048) {
  NewFile file;
  file.dos_dir = "C:\\YAPP\\HAM";
  file.fbb_dir = "A:\\HAM";
  file.name = std::move(name);
  file.size = size;
  file.date = {1997, 7, 15, 12, 0, 0};
  file.description = std::move(description);
  file.created = created;
  return file;
}

// The newline that ends the text adds no empty last line, so back() is the closing "/EX". Only
// "\n" is split off and a "\r" would stay in the line, which is why the callers ask for "\n"
// texts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(NewFilesBulletinTest, LinesAndTitleKeepTheirLimitsAndLoseNothing) {
  const std::string desc40 = "A forty character description of a file.";
  ASSERT_EQ(desc40.size(), 40u);
  struct Case {
    const char* what;
    std::string call;
    NewFile file;
  };
  NewFile deep = File("QSLCARD.ZIP", desc40);
  deep.fbb_dir = "A:\\HAM\\DOS\\TOOLS\\PACKET\\TERMINALS\\FOR\\SYSOPS";
  const Case cases[] = {
      {"a short line", "PI8ZEB", File("QSLCARD.ZIP", "QSL card designer")},
      {"a 40-character description", "PI8ZEB", File("QSLCARD.ZIP", desc40)},
      {"a long name and a 40-character description", "PI8ZEB",
       File("a-very-long-file-name-for-the-antenna-tuner-of-the-club.zip", desc40)},
      {"a name with no blank longer than a line", "PI8ZEB", File(std::string(100, 'N') + ".ZIP", desc40)},
      {"a deep directory", "PI8ZEB", deep},
      {"a long call and a big count", "PI8ZEB-15", File("QSLCARD.ZIP", desc40, 1000, 4000000000u)},
  };
  for (const Case& c : cases) {
    // The long call gets 1234 copies of a 4,000,000,000-byte file: a total of 4,936,000,000,000
    // bytes, far beyond 32 bits, whose totals line must still keep to the line width.
    const std::vector<NewFile> files(c.call == "PI8ZEB-15" ? 1234 : 1, c.file);
    const std::string text = NewFilesBulletinText({"ALL@WW", c.call, "04-01-2027"}, files, "\n");
    const std::vector<std::string> lines = Lines(text);
    // Has to stop the test: the code below indexes lines[1] and subtracts 3 from an unsigned size,
    // which would wrap round on a shorter text.
    ASSERT_GE(lines.size(), 5u) << c.what;
    EXPECT_EQ(lines[0], "SB ALL @ WW") << c.what;
    EXPECT_LE(lines[1].size(), kImportTitleWidth) << c.what;
    EXPECT_TRUE(lines[1].starts_with("New files on " + c.call + ": ")) << c.what;
    // With the start checked as well, a title may not meet its width by losing the call or the
    // date.
    EXPECT_TRUE(lines[1].ends_with(", 04-01-2027")) << c.what << ": " << lines[1];
    for (const std::string& line : lines) EXPECT_LE(line.size(), kImportLineWidth) << c.what << ": " << line;
    EXPECT_EQ(lines.back(), "/EX") << c.what;
    // The file's words are all there, wrapped or not (a name without a
    // blank is cut at the line's end and goes on in the next line), and
    // every further line is indented.
    if (files.size() > 1) continue;
    const size_t body_end = lines.size() - 3;  // a blank line, the totals, /EX
    std::string joined;
    for (size_t i = 2; i < body_end; ++i) {
      if (i > 2) {
        EXPECT_TRUE(lines[i].starts_with("    ")) << c.what << ": " << lines[i];
      }
      // Wrapping turns a blank into a line break and an indent, so both sides are compared without
      // blanks and the place of the break does not matter.
      for (char ch : lines[i]) {
        if (ch != ' ') joined += ch;
      }
    }
    std::string description = c.file.description;
    std::erase(description, ' ');
    EXPECT_TRUE(joined.starts_with(c.file.fbb_dir + "\\" + c.file.name)) << c.what << ": " << joined;
    EXPECT_TRUE(joined.ends_with(description)) << c.what << ": " << joined;
  }
}

TEST(NewFilesBulletinTest, TheTextOfTwoFiles) {
  NewFile other = File("LONGFI~1.ZIP", "No description available", 1000, 512);
  other.fbb_dir = "B:\\SOFT";
  // The byte 0x84 is outside ASCII and comes out as "?". The total is 2,048 + 512 = 2,560.
  EXPECT_EQ(
      NewFilesBulletinText({"FILES@EU", "PI8ZEB", "04-01-2027"}, {File("QSLCARD.ZIP", "QSL \x84"), other}, "\r\n"),
      "SB FILES @ EU\r\nNew files on PI8ZEB: 2 files, 04-01-2027\r\n"
      "A:\\HAM\\QSLCARD.ZIP  2,048  15-07-1997  QSL ?\r\n"
      "B:\\SOFT\\LONGFI~1.ZIP  512  15-07-1997  No description available\r\n"
      "\r\nTotal: 2 files, 2,560 bytes.\r\n/EX\r\n");
  const std::vector<std::string> one = Lines(NewFilesBulletinText({"ALL@WW", "PI8ZEB", "d"}, {other}, "\n"));
  EXPECT_EQ(one[1], "New files on PI8ZEB: 1 file, d");
  // A description cannot end the message early.
  const std::vector<std::string> guarded = Lines(
      NewFilesBulletinText({"ALL@WW", "PI8ZEB", "d"}, {File(std::string(60, 'X') + ".ZIP", "2,048 1997 /EX")}, "\n"));
  // The last line is left out because there "/EX" belongs. Writing i + 1 keeps an empty list from
  // wrapping the unsigned size.
  for (size_t i = 0; i + 1 < guarded.size(); ++i) EXPECT_FALSE(guarded[i].starts_with("/EX")) << guarded[i];
}

// Files new since the last bulletin, never one twice: the stamp is the
// newest label's minute and the files of that minute.
TEST(NewFilesBulletinTest, NoFileIsPostedTwiceAndNoneIsLost) {
  const std::vector<NewFile> night1 = {File("A.ZIP", "a", 100), File("B.ZIP", "b", 200)};
  EXPECT_EQ(NotYetPosted(night1, std::nullopt).size(), 2u) << "the first bulletin has the whole window";
  // The stamp names files by their DOS path, not the A: form the bulletin prints. A.ZIP is missing
  // from it because 100 is older than the newest, 200.
  const BulletinStamp after1 = StampAfter(night1, std::nullopt);
  EXPECT_EQ(after1.newest, 200u);
  EXPECT_EQ(after1.paths, std::vector<std::string>{"C:\\YAPP\\HAM\\B.ZIP"});

  // The same files again, and one of B's minute uploaded after the walk.
  std::vector<NewFile> night2 = night1;
  // Same minute as B.ZIP, so time alone cannot separate them: "later than 200" would lose C, "200
  // or later" would post B again.
  night2.push_back(File("C.ZIP", "c", 200));
  night2.push_back(File("D.ZIP", "d", 300));
  // A (100) is older than the stamp, B (200) is in its paths, C (200) is not in them, and D (300)
  // is newer.
  const std::vector<NewFile> fresh = NotYetPosted(night2, after1);
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].name, "C.ZIP");
  EXPECT_EQ(fresh[1].name, "D.ZIP");
  // The next stamp stands at 300 with D.ZIP alone, which shuts out A, B and C by age and D by its
  // path.
  EXPECT_TRUE(NotYetPosted(night2, StampAfter(fresh, after1)).empty());

  // The stamp as it is kept, and texts that are none.
  const auto read = ParseBulletinStamp(BulletinStampText(after1));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->newest, after1.newest);
  EXPECT_EQ(read->paths, after1.paths);
  // In turn: nothing at all, no number, a letter after the digits, a number above 32 bits, a wrong
  // first line, and a number without its line end, which might have been cut short.
  for (const char* bad :
       {"", "vorlane new-files bulletin 1\n", "vorlane new-files bulletin 1\n12x\n",
        "vorlane new-files bulletin 1\n99999999999\n", "something else\n200\n", "vorlane new-files bulletin 1\n200"}) {
    EXPECT_FALSE(ParseBulletinStamp(bad).has_value()) << bad;
  }
}

TEST(AtomFeedTest, IdsTimesAndEscapes) {
  // The same name must give the same id on every run, or feed readers would take an old entry for
  // a new one. A creation time 60 seconds later makes another id.
  const std::string id = NameBasedUrn("PI8ZEB\nC:\\YAPP\\HAM\\QSLCARD.ZIP\n1000");
  EXPECT_EQ(id, NameBasedUrn("PI8ZEB\nC:\\YAPP\\HAM\\QSLCARD.ZIP\n1000"));
  EXPECT_NE(id, NameBasedUrn("PI8ZEB\nC:\\YAPP\\HAM\\QSLCARD.ZIP\n1060"));
  ASSERT_EQ(id.size(), 9u + 36u);
  EXPECT_EQ(id.substr(0, 9), "urn:uuid:");
  // After the 9 characters of the prefix, the groups of 8 and 4 digits and their hyphens put the
  // version digit at 14 and the variant digit at 19.
  EXPECT_EQ(id[9 + 14], '8') << "version 8";
  EXPECT_NE(std::string("89ab").find(id[9 + 19]), std::string::npos) << "RFC 9562's variant";

  // In RFC 3339 the offset "-00:00" says that the relation to local time is unknown.
  EXPECT_EQ(FeedTime(0), "1970-01-01T00:00:00-00:00");
  EXPECT_EQ(FeedTime(ClockSeconds(1997, 7, 15, 12, 30)), "1997-07-15T12:30:00-00:00");
  EXPECT_EQ(FeedTime(ClockSeconds(2024, 2, 29, 23, 59)), "2024-02-29T23:59:00-00:00");

  TempDir dir;
  MachineOptions options;
  options.drives.Map('C', dir.path());
  // The same moment as the header's date and time texts below; change them together, as the
  // <updated> check expects it.
  options.fixed_time = MakeLocalTime(2027, 1, 4, 3, 30, 0);
  TestRun t(std::move(options));
  t.run.state.BbsCall = "PI8ZEB";
  t.run.state.SysopCall = "PA3SYS";
  TextFile file(t.run.machine.dos());
  ASSERT_EQ(file.Create("C:\\FEED.XML"), DosError::None);
  FileSink sink(file);
  auto feed = MakeAtomFeed(sink, "LIST.HTM");
  ListHeader header;
  header.bbs = "PI8ZEB";
  header.sysop = "PA3SYS";
  header.date_text = "04-01-2027";
  header.time_text = "03:30:00 ";
  feed->Start(header);
  feed->Directory({"C:\\YAPP\\HAM", "A:\\HAM", "Ham"});
  // Holds all five characters that XML escapes. Its last flag is true where OLD.ZIP's is false,
  // and that keeps OLD.ZIP out of the feed.
  feed->File({"A<B&\"C'.ZIP", 10, {1997, 7, 15}, "x < y & \"z\"", true, true, 1000});
  feed->File({"OLD.ZIP", 10, {1997, 7, 15}, "old", true, false, 5});
  feed->DirectoryEnd({});
  feed->ListEnd({1, 2, 20});
  feed->Finish({});
  // Asked once after the last call, since the calls before it return no error here.
  EXPECT_EQ(feed->Failure(), DosError::None);
  const std::string xml = dir.ReadFile("FEED.XML");
  EXPECT_NE(xml.find("<title>A&lt;B&amp;&quot;C&#39;.ZIP</title>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<summary>x &lt; y &amp; &quot;z&quot;</summary>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<link rel=\"alternate\" type=\"text/html\" href=\"LIST.HTM#dir-1\"/>"), std::string::npos);
  EXPECT_EQ(xml.find("OLD.ZIP"), std::string::npos) << "only new files";
  EXPECT_NE(xml.find("<updated>2027-01-04T03:30:00-00:00</updated>"), std::string::npos);
  EXPECT_TRUE(xml.ends_with("</entry>\n</feed>\n"));
}

}  // namespace
}  // namespace vorlane
