// The texts of the lists beside the main one: plain frames in the classic
// columns, the web page's and the JSON document's escapes, ISO dates.

#include <gtest/gtest.h>

#include <string>

#include "filelist/extra_text.h"
#include "filelist/html_list.h"
#include "filelist/json_list.h"
#include "filelist/list_frames.h"
#include "filelist/list_writer.h"

namespace vorlane {
namespace {

// Every byte of a plain line is the classic line's byte or the ASCII
// stand-in of a frame or shade, in the same column.
TEST(AsciiFramesTest, HeadLinesKeepTheirColumns) {
  const std::pair<std::string, std::string> lines[] = {
      {DirectoryLine("A:\\UTIL"), DirectoryLine("A:\\UTIL", AsciiFrames())},
      {DirectoryLine(std::string(70, 'P')), DirectoryLine(std::string(70, 'P'), AsciiFrames())},
      {DirLabelLine("Utilities \x84"), DirLabelLine("Utilities \x84", AsciiFrames())},
  };
  for (const auto& [classic, plain] : lines) {
    ASSERT_EQ(plain.size(), classic.size()) << plain;
    for (size_t k = 0; k < plain.size(); ++k) {
      if (plain[k] == classic[k]) continue;
      EXPECT_NE(std::string("+-|=#").find(plain[k]), std::string::npos) << plain << " column " << k + 1;
      EXPECT_GT(static_cast<uint8_t>(classic[k]), 0x7F) << classic << " column " << k + 1;
    }
  }
  EXPECT_EQ(DirectoryLine("A:\\UTIL", AsciiFrames()),
            " | ##=- Directory: A:\\UTIL " + std::string(30, '-') + "=## YAPP-Files -=## |");
  // The label's own byte above 7Fh stays as stored.
  EXPECT_NE(DirLabelLine("Utilities \x84", AsciiFrames()).find("Utilities \x84"), std::string::npos);
  EXPECT_EQ(FramesFor(false).side, '\xBA');
  EXPECT_EQ(FramesFor(true).side, '|');
}

TEST(ExtraTextsTest, HtmlEscapesEveryMarkupCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"PKZIP 2.04g", "PKZIP 2.04g"},
      {"<script>x.zip", "&lt;script&gt;x.zip"},
      {"a & b", "a &amp; b"},
      {"&amp;", "&amp;amp;"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(HtmlEscaped(in), out) << in;
}

TEST(ExtraTextsTest, JsonStringsEscapeQuotesBackslashesAndControls) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"A:\\UTIL", "\"A:\\\\UTIL\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      {"\t\x1f\x7f", "\"\\u0009\\u001f\\u007f\""},
      {"\xE2\x96\x91", "\"\xE2\x96\x91\""},  // UTF-8 stays as it is
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(JsonString(in), out) << in;
}

TEST(ExtraTextsTest, ListTextsAsUtf8WithoutLineBreakers) {
  EXPECT_EQ(ListTextAsUtf8("\x84NDERN"), "\xC3\xA4NDERN");
  EXPECT_EQ(ListTextAsUtf8("one\r\ntwo\x1B[2J"), "one  two [2J");
}

TEST(ExtraTextsTest, IsoDatesAndTimes) {
  DosDateTime date;
  date.year = 1997;
  date.month = 7;
  date.day = 5;
  date.hour = 9;
  date.minute = 3;
  date.second = 58;
  EXPECT_EQ(IsoDateTime(date), "1997-07-05T09:03:58");
  EXPECT_EQ(IsoDateTime(DosDateTime{}), "1980-01-01T00:00:00");
  EXPECT_EQ(IsoFromListTexts("21-12-2026", "08:17:31 "), "2026-12-21T08:17:31");
  EXPECT_EQ(IsoFromListTexts("", ""), "");
}

}  // namespace
}  // namespace vorlane
