// The texts of the lists beside the main one: plain frames in the classic
// columns, the web page's and the JSON document's escapes, ISO dates.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filelist/extra_text.h"
#include "filelist/html_list.h"
#include "filelist/json_list.h"
#include "filelist/list_frames.h"
#include "filelist/list_writer.h"
#include "platform/cp437.h"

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

// Every one of the 256 bytes, appended after what the text holds already:
// its character's UTF-8, CR, LF and ESC a blank.
TEST(ExtraTextsTest, EveryByteAppendedAsItsUtf8) {
  std::string all;
  std::string expected = "kept ";
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    all += c;
    if (c == '\r' || c == '\n' || c == '\x1B') {
      expected += ' ';
    } else {
      AppendUtf8(expected, Cp437ToUnicode(static_cast<uint8_t>(byte)));
    }
  }
  std::string out = "kept ";
  AppendListTextAsUtf8(out, all);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(ListTextAsUtf8(all), expected.substr(5));
  EXPECT_EQ(ListTextAsUtf8(""), "");
  EXPECT_EQ(ListTextAsUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  // Each byte alone among printable ASCII, at every place of a text that
  // is converted eight bytes at a time where it can be, and byte by byte
  // at its end: the same as the byte converted alone.
  const std::string fill = "Packet radio~ #1";
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::string alone = ListTextAsUtf8(std::string(1, static_cast<char>(byte)));
    for (size_t at = 0; at < fill.size(); ++at) {
      std::string text = fill;
      text[at] = static_cast<char>(byte);
      EXPECT_EQ(ListTextAsUtf8(text), fill.substr(0, at) + alone + fill.substr(at + 1)) << byte << " at " << at;
    }
  }
}

TEST(ExtraTextsTest, NumbersAppended) {
  const std::pair<int64_t, const char*> cases[] = {{0, "0"},
                                                   {7, "7"},
                                                   {-42, "-42"},
                                                   {4294967295, "4294967295"},
                                                   {INT64_MAX, "9223372036854775807"},
                                                   {INT64_MIN, "-9223372036854775808"}};
  for (const auto& [number, text] : cases) {
    std::string out = "n=";
    AppendNumber(out, number);
    EXPECT_EQ(out, std::string("n=") + text) << number;
  }
  const std::pair<int64_t, const char*> grouped[] = {{0, "0"},
                                                     {999, "999"},
                                                     {1000, "1,000"},
                                                     {-1234567, "-1,234,567"},
                                                     {4294967295, "4,294,967,295"},
                                                     {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& [number, text] : grouped) {
    std::string out = "n=";
    AppendGroupedNumber(out, number);
    EXPECT_EQ(out, std::string("n=") + text) << number;
  }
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
  // A year below 1000 (only a hostile date has one) keeps four digits.
  for (const auto& [year, text] : {std::pair<uint16_t, const char*>{5, "0005-07-05T09:03:58"},
                                   {99, "0099-07-05T09:03:58"},
                                   {999, "0999-07-05T09:03:58"},
                                   {65535, "65535-07-05T09:03:58"}}) {
    date.year = year;
    EXPECT_EQ(IsoDateTime(date), text) << year;
  }
  std::string appended = "at ";
  AppendIsoDateTime(appended, date);
  EXPECT_EQ(appended, "at 65535-07-05T09:03:58");
  EXPECT_EQ(IsoFromListTexts("21-12-2026", "08:17:31 "), "2026-12-21T08:17:31");
  EXPECT_EQ(IsoFromListTexts("", ""), "");
}

}  // namespace
}  // namespace vorlane
