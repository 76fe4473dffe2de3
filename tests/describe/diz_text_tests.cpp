// The label a FILE_ID.DIZ text makes: escapes, control bytes, SAUCE and
// blank lines gone, lines joined, cut to 40 characters at a word.

#include "describe/diz_text.h"

#include <gtest/gtest.h>

#include <string>

#include "describe/control_bytes.h"

namespace vorlane {
namespace {

using namespace std::string_literals;

// A SAUCE record of 128 bytes, with comment lines counted at offset 104.
std::string Sauce(uint8_t comment_lines) {
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[104] = static_cast<char>(comment_lines);
  return record;
}

struct Case {
  const char* what;
  std::string diz;
  std::optional<std::string> label;
};

TEST(DizLabelText, MakesOneLabelLineOfTheText) {
  const Case cases[] = {
      {"two lines joined by one blank", "ADVENT 1.0\r\nA text adventure\r\n", "ADVENT 1.0 A text adventure"s},
      {"blank lines before, between and after", "\r\n  \r\n\tADVENT\r\n\r\n\r\nfor DOS  \r\n\r\n", "ADVENT for DOS"s},
      {"ANSI colours and cursor moves", "\x1b[1;33mADVENT\x1b[0m \x1b[2J\x1b[10;20Hfor DOS", "ADVENT for DOS"s},
      {"an escape and one character",
       "AD\x1b"
       "cVENT",
       "ADVENT"s},
      {"a control byte, DEL or NUL between words is one blank",
       "AD\x01VE\x7F"
       "NT\x08 for\x00\x00"
       "DOS"s,
       "AD VE NT for DOS"s},
      {"a BEL between two words", "title\aafter", "title after"s},
      {"a character set's designation", "\x1b(BADVENT\x1b)0 for\x1b$(B DOS", "ADVENT for DOS"s},
      {"an OSC string up to its BEL", "\x1b]0;title\aADVENT", "ADVENT"s},
      {"an OSC string up to ST", "\x1b]2;a title\x1b\\ADVENT", "ADVENT"s},
      {"a DCS string up to ST", "AD\x1bPq#0;2;0;0;0\x1b\\VENT", "ADVENT"s},
      {"an OSC string never ended", "ADVENT\x1b]0;to the end", "ADVENT"s},
      {"a CSI with intermediate bytes", "\x1b[0 qADVENT", "ADVENT"s},
      {"a CSI broken by a line end", "ADVENT\x1b[1;3\r\nfor DOS", "ADVENT for DOS"s},
      {"a Ctrl-Z ends the text",
       "ADVENT\r\n\x1a"
       "garbage after the end",
       "ADVENT"s},
      {"a SAUCE record behind", "ADVENT\r\n\x1a" + Sauce(0), "ADVENT"s},
      {"a SAUCE record with a comment block", "ADVENT\r\n" + ("COMNT"s + std::string(64, 'c')) + Sauce(1), "ADVENT"s},
      {"CP437 kept as stored", "\xC9\xCD\xCD\xBB Caf\x82 \xB0\xB1\xB2", "\xC9\xCD\xCD\xBB Caf\x82 \xB0\xB1\xB2"s},
      {"exactly 40 characters fill the label", std::string(40, 'x'), std::string(40, 'x')},
      {"cut at the blank among the last ten", "A fine text adventure for DOS and more of it",
       "A fine text adventure for DOS and more"s},
      {"a word ending in column 31 is kept", std::string(31, 'a') + " " + std::string(20, 'b'), std::string(31, 'a')},
      {"a word ending in column 30 is not a cut", std::string(30, 'a') + " " + std::string(20, 'b'),
       std::string(30, 'a') + " " + std::string(9, 'b')},
      {"cut at 40 when no blank is near", std::string(35, 'a') + " " + std::string(20, 'b'), std::string(35, 'a')},
      {"no word boundary at all", std::string(60, 'z'), std::string(40, 'z')},
      {"a blank right after 40 characters", std::string(40, 'y') + " more", std::string(40, 'y')},
      {"nothing printable", "\r\n\x1b[0m\t \x1a", std::nullopt},
      {"empty", "", std::nullopt},
      {"an escape cut short at the end", "ADVENT\x1b[1;3", "ADVENT"s},
  };
  for (const Case& c : cases) EXPECT_EQ(DizLabelText(c.diz), c.label) << c.what;
}

TEST(DizLabelText, LetsNoControlByteThroughWhateverTheBytes) {
  // Every byte value in every place a sequence could hide it.
  std::string diz;
  for (int b = 0; b < 256; ++b) diz += static_cast<char>(b) + "\x1b["s + static_cast<char>(b);
  for (size_t from = 0; from < diz.size(); from += 7) {
    const std::optional<std::string> label = DizLabelText(diz.substr(from));
    if (!label) continue;
    ASSERT_LE(label->size(), 40u);
    for (size_t i = 0; i < label->size(); ++i) EXPECT_FALSE(IsControlByte((*label)[i])) << from << " " << i;
  }
}

TEST(DizMemberRank, KnowsTheDescriptionMembersInTheRootInAnyCase) {
  EXPECT_EQ(DizMemberRank("FILE_ID.DIZ"), 1);
  EXPECT_EQ(DizMemberRank("file_id.diz"), 1);
  EXPECT_EQ(DizMemberRank("./File_Id.Diz"), 1);
  EXPECT_EQ(DizMemberRank("DESC.SDI"), 2);
  EXPECT_EQ(DizMemberRank("desc.sdi"), 2);
  EXPECT_EQ(DizMemberRank("DOCS/FILE_ID.DIZ"), 0) << "not in the root";
  EXPECT_EQ(DizMemberRank("DOCS\\FILE_ID.DIZ"), 0);
  EXPECT_EQ(DizMemberRank("FILE_ID.DIZ.BAK"), 0);
  EXPECT_EQ(DizMemberRank("FILE_ID.DI"), 0);
}

}  // namespace
}  // namespace vorlane
