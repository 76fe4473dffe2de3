#include "describe/control_bytes.h"
#include "filelist/list_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::StringSink;
using testing::TempDir;
using testing::TestRun;

// Column n (from 1) of a line.
char Column(const std::string& line, size_t n) { return line.at(n - 1); }

TEST(GroupThousandsTest, CommasFromTheRightAtMostSix) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"0", "0"},
      {"999", "999"},
      {"1000", "1,000"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"2147483648", "2,147,483,648"},
      {"-1", "-1"},
      {"-123", "-,123"},  // the sign counts as a character
      {"-1000", "-1,000"},
      {"1234567890123456789", "1,234,567,890,123,456,789"},        // 19: six commas
      {"1234567890123456789012", "1234,567,890,123,456,789,012"},  // never more than six
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GroupThousands(in), out) << in;
}

TEST(ListWriterTest, FileLineColumns) {
  const DosDateTime march_fifth{1997, 3, 5};
  struct Case {
    const char* name;
    uint32_t size;
    const char* description;
    const char* line;
  };
  const Case cases[] = {
      {"A.B", 0, "Text", "          A.B         0 05-03-1997 Text"},
      {"ABCDEFGH.ZIP", 123456789, "x", " ABCDEFGH.ZIP 123456789 05-03-1997 x"},
      // Ten digits push the rest one column to the right.
      {"BIG.ISO", 3000000000u, "y", "      BIG.ISO 3000000000 05-03-1997 y"},
      // An empty description leaves the blank in column 35 as the line's end.
      {"E", 7, "", "            E         7 05-03-1997 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileLineText(c.name, c.size, march_fifth, c.description), c.line) << c.name;
  }
  const std::string line = FileLineText("A.B", 0, march_fifth, std::string(40, 'd'));
  EXPECT_EQ(Column(line, 13), 'B');
  EXPECT_EQ(Column(line, 23), '0');
  EXPECT_EQ(line.substr(24, 10), "05-03-1997");
  EXPECT_EQ(line.size(), 75u);  // a 40-character description ends in column 75
}

TEST(ListWriterTest, DirectoryAndLabelLinesLayTheirTextFromColumnTwenty) {
  const std::string plain = DirectoryLine("A:\\UTIL");
  ASSERT_EQ(plain.size(), 78u);
  EXPECT_EQ(plain.substr(0, 19), " \xBA \xDB\xB2\xB1\xB0 Directory: ");
  EXPECT_EQ(plain.substr(19, 8), "A:\\UTIL ");
  EXPECT_EQ(plain.substr(27, 30), std::string(30, '\xB0'));  // the rest of the 38
  EXPECT_EQ(plain.substr(57, 4), "\xB1\xB2\xDB ");
  EXPECT_EQ(plain.substr(61, 10), kDirectoryMark);
  EXPECT_EQ(plain.substr(71), " \xB0\xB1\xB2\xDB \xBA");

  // 58 characters and the blank fill columns 20 to 78, the closing frame too.
  const std::string fill(58, 'p');
  EXPECT_EQ(DirectoryLine(fill), plain.substr(0, 19) + fill + " ");
  // One more: the template's first 19 columns and the whole text.
  EXPECT_EQ(DirectoryLine(fill + "q"), plain.substr(0, 19) + fill + "q ");

  const std::string label = DirLabelLine("Utilities");
  ASSERT_EQ(label.size(), 78u);
  EXPECT_EQ(label, " \xBA \xDB\xB2\xB1\xB0 DirLabel : Utilities" + std::string(44, ' ') + "\xB0\xB1\xB2\xDB \xBA");
  EXPECT_EQ(DirLabelLine(std::string(40, 'L')).substr(19, 41), std::string(40, 'L') + " ");
}

// The main list's writers over a sink in memory: checked, as the run writes it.
class ListFileTest : public ::testing::Test {
 protected:
  std::string Written() {
    EXPECT_EQ(list_.Close(), DosError::None);
    return sink_.text;
  }

  StringSink sink_;
  ListOutput list_{sink_, LineEncoding::Cp437CrLf, ListChecks::EndTheRun};
};

TEST_F(ListFileTest, HeaderHeadTotalsAndTrailer) {
  ListHeader header;
  header.bbs = "PI8ZEB";
  header.sysop = "PA3SYS";
  header.date_text = "15-07-1997";
  header.time_text = "09:05:03 ";
  WriteListHeader(list_, header);
  WriteDirectoryHead(list_, "A:\\", "ROOT");
  WriteDirectoryTotals(list_, 1234567, 2, -1);
  WriteListTotals(list_, 1, 2, 1234567);
  WriteListTrailer(list_);
  const std::string rule75(75, '\xCD');
  const std::string expected =
      "\r\n"
      "       Vorlane V2.0\xE1 FileSorter and IndexProgram for FBB version 7.00 DOS.\r\n"
      "                     PA3SYS SysOp of PI8ZEB\r\n"
      "                     List created on 15-07-1997  09:05:03 \r\n"
      "\r\n"
      " \xC9" +
      rule75 + "\xBB\r\n" + DirectoryLine("A:\\") + "\r\n" + DirLabelLine("ROOT") +
      "\r\n"
      " \xBA  FileName:     Size:      Date: Description:" +
      std::string(30, ' ') +
      "\xBA\r\n"
      " \xC8" +
      rule75 +
      "\xBC\r\n"
      " " +
      std::string(77, '\xC4') +
      "\r\n"
      "  1,234,567 Bytes in 2 file(s)!\r\n"
      "  DiskFree : -1 bytes\r\n"
      "\r\n"
      " " +
      std::string(77, '\xCD') +
      "\r\n"
      "   Directories: 1\r\n"
      "   Files      : 2\r\n"
      "   Bytes      : 1,234,567\r\n"
      "\r\n"
      "\r\n" +
      std::string(kListTrailer[0]) + "\r\n" + std::string(kListTrailer[1]) +
      "\r\n"
      "\r\n";
  EXPECT_EQ(Written(), expected);
}

TEST_F(ListFileTest, ColumnTitlesEndWhereTheirFieldsEnd) {
  WriteDirectoryHead(list_, "A:\\", "ROOT");
  const std::string text = Written();
  size_t start = 0;
  for (int i = 0; i < 3; ++i) start = text.find("\r\n", start) + 2;
  const std::string titles = text.substr(start, text.find("\r\n", start) - start);
  ASSERT_EQ(titles.size(), 78u);
  EXPECT_EQ(titles.substr(4, 9), "FileName:");  // ends in column 13, as the name does
  EXPECT_EQ(titles.substr(18, 5), "Size:");     // ends in column 23, as the size does
  EXPECT_EQ(titles.substr(29, 5), "Date:");     // ends in column 34, as the date does
  EXPECT_EQ(titles.substr(35, 12), "Description:");
}

// None of a label's or a path's CR, LF or ESC reaches the list: each is a
// blank, and the list has exactly the lines written; in the text list every
// other control byte is a blank too (a Ctrl-Z would end it for DOS).
TEST_F(ListFileTest, LineEndsAndEscapesFromLabelsAndPathsAreBlanks) {
  const DosDateTime date{1997, 7, 15};
  const std::string path = "A:\\EVIL\r\n \xC9\xCD\xCD\x1B[2J";
  const std::string label = "Free\r\n  FREE.ZIP  1 01-01-2026\x07\x01";
  const std::string description = "\x1B]0;owned\x07\x1B[2J\n\r";
  WriteDirectoryHead(list_, path, label);
  WriteFileLine(list_, "EVIL.ZIP", 5, date, description);
  WriteDirectoryTotals(list_, 5, 1, 0);
  const std::string text = Written();

  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 5u + 1u + 4u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n\x1B"), std::string::npos) << line;
  }
  EXPECT_EQ(lines[1], DirectoryLine("A:\\EVIL   \xC9\xCD\xCD [2J"));
  EXPECT_EQ(lines[2], DirLabelLine("Free    FREE.ZIP  1 01-01-2026  "));
  EXPECT_EQ(lines[5], FileLineText("EVIL.ZIP", 5, date, " ]0;owned  [2J  "));
}

// Every control byte of a stored label is a blank in a text list in code
// page 437 (the main list and the new files), where Ctrl-Z ends the file
// for a DOS reader and BEL, BS, VT, FF and DEL act on a printer or a
// terminal; the UTF-8 twin shows each as its CP437 character, as before.
// The other bytes and the columns stay.
TEST_F(ListFileTest, ControlBytesOfLabelsAreBlanksInTheTextListsOnly) {
  StringSink twin_sink;
  ListOutput twin(twin_sink, LineEncoding::Utf8Lf, ListChecks::KeepTheFailure);
  const DosDateTime date{1997, 7, 15};
  for (ListOutput* output : {&list_, &twin}) {
    WriteDirectoryHead(*output, "A:\\GAMES\\", "Games\x1A more\x7F\x01");
    WriteFileLine(*output, "BELL.ZIP", 5, date, "Ring\x07\x08\x0B\x0C\x1A\x7F \x84l");
  }
  ASSERT_EQ(twin.Close(), DosError::None);
  const std::string text = Written();
  EXPECT_NE(text.find("\r\n" + DirLabelLine("Games  more  ") + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n" + FileLineText("BELL.ZIP", 5, date, "Ring       \x84l") + "\r\n"), std::string::npos)
      << text;
  for (char c : text) EXPECT_FALSE(IsControlByte(c) && c != '\r' && c != '\n') << static_cast<int>(c);
  const std::string& utf8 = twin_sink.text;
  EXPECT_NE(utf8.find("Games\xE2\x86\x92 more\xE2\x8C\x82\xE2\x98\xBA"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("Ring\xE2\x80\xA2\xE2\x97\x98\xE2\x99\x82\xE2\x99\x80\xE2\x86\x92\xE2\x8C\x82 \xC3\xA4l"),
            std::string::npos)
      << utf8;
}

// A name beyond the twelve columns of the name field (the Linux FBB's long
// names) stands whole on a line of its own; the file line below it keeps
// its columns, with the name field empty. Twelve characters fit as ever.
TEST_F(ListFileTest, ALongNameStandsOnALineOfItsOwnAboveItsFileLine) {
  const DosDateTime date{2027, 1, 4};
  const std::string longest(76, 'n');  // a Path's 79 characters less "C:\"
  WriteFileLine(list_, "ABCDEFGH.ZIP", 1, date, "fits");
  WriteFileLine(list_, "antenna-calculator-v2.zip", 22, date, "Antenna calculator");
  WriteFileLine(list_, longest, 3, date, "longest");
  EXPECT_EQ(Written(), FileLineText("ABCDEFGH.ZIP", 1, date, "fits") +
                           "\r\n"
                           " antenna-calculator-v2.zip\r\n" +
                           FileLineText("", 22, date, "Antenna calculator") + "\r\n " + longest + "\r\n" +
                           FileLineText("", 3, date, "longest") + "\r\n");
  EXPECT_EQ(FileLineText("", 22, date, "x"), std::string(21, ' ') + "22 04-01-2027 x");
}

TEST(ListFooterTest, FooterCopiedOrFixed) {
  struct Case {
    const char* name;
    std::optional<std::string> footer;
    std::string expected;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "\r\n                                -= ZeB RuLeZ =-\r\n\r\n"},
      {"empty", "", ""},
      {"two lines", "73 de PA3SYS\r\nBye\n", "73 de PA3SYS\r\nBye\r\n"},
      {"long line cut at 255", std::string(300, 'x') + "\r\nend\r\n", std::string(255, 'x') + "\r\nend\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.footer) dir.WriteFile("FOOTER.TXT", *c.footer);
    MachineOptions options;
    options.drives.Map('C', dir.path());
    TestRun t(std::move(options));
    StringSink sink;
    ListOutput list(sink, LineEncoding::Cp437CrLf, ListChecks::EndTheRun);
    WriteListFooter(list, ReadListFooter(t.run.machine.dos(), "C:\\FOOTER.TXT"));
    EXPECT_EQ(sink.closes, 1) << c.name;
    EXPECT_EQ(sink.text, c.expected) << c.name;
  }
}

// A footer write that fails: the list is closed with what it holds, and
// the main list's run ends with the error; another list keeps the failure
// and the run goes on.
TEST(ListFooterTest, AFailedFooterWriteClosesTheList) {
  const std::vector<std::string> footer = {"73 de PA3SYS", "Bye"};
  for (ListChecks checks : {ListChecks::EndTheRun, ListChecks::KeepTheFailure}) {
    StringSink sink;
    sink.room = 6;  // "kept" and its line end
    ListOutput list(sink, LineEncoding::Cp437CrLf, checks);
    list.Line("kept");
    bool ended = false;
    try {
      WriteListFooter(list, footer);
    } catch (const RunExit& exit) {
      EXPECT_EQ(exit.code, 101);
      ended = true;
    }
    EXPECT_EQ(ended, checks == ListChecks::EndTheRun);
    EXPECT_EQ(sink.closes, 1);
    EXPECT_EQ(sink.text, "kept\r\n");
    EXPECT_EQ(list.Failure(), checks == ListChecks::EndTheRun ? DosError::None : DosError::DiskWrite);
  }
}

}  // namespace
}  // namespace vorlane
