// Code page 437 as Unicode and back.

#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

TEST(Cp437Test, EveryByteButNulRoundTripsThroughUtf8) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string cp437(1, static_cast<char>(byte));
    const std::string utf8 = Cp437ToUtf8(cp437);
    const auto back = Utf8ToCp437(utf8);
    // 1-31 and 127 are shown as glyphs; the glyph converts back to the byte,
    // and so does the control character itself.
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, cp437) << byte;
  }
}

TEST(Cp437Test, KnownCharacters) {
  struct Case {
    uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x41, U'A'},      {0x7F, U'\u2302'},
                        {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x90, U'\u00C9'}, {0x99, U'\u00D6'},
                        {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
    if (c.byte != 0) {
      EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << int(c.byte);
    }
  }
}

TEST(Cp437Test, HostTextConversion) {
  struct Case {
    std::string utf8;
    std::optional<std::string> cp437;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\x82"},
      {"\xC3\x89T\xC3\x89", "\x90T\x90"},
      {"\xE2\x96\x88", "\xDB"},        // full block
      {"\xE2\x82\xAC", std::nullopt},  // euro sign: CP437 has none
      {"\xE6\x97\xA5", std::nullopt},  // CJK
      {"bad\xFF", std::nullopt},       // no UTF-8
      {"\xC3", std::nullopt},          // cut short
      {"\xC0\xAF", std::nullopt},      // overlong
      {"\xED\xA0\x80", std::nullopt},  // surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(HostTextToDos(c.utf8), c.cp437 ? *c.cp437 : c.utf8) << c.utf8;
  }
}

// Only a to z change, whatever the locale: the bytes above the ASCII half
// (caf\x82, the e with acute) and the neighbours of the letters stay.
TEST(Cp437Test, AsciiUpperChangesTheTwentySixLettersOnly) {
  EXPECT_EQ(AsciiUpper(std::string_view("--debug")), "--DEBUG");
  EXPECT_EQ(AsciiUpper(std::string_view("Caf\x82 `az{ @AZ[ 09")), "CAF\x82 `AZ{ @AZ[ 09");
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool letter = byte >= 'a' && byte <= 'z';
    EXPECT_EQ(AsciiUpper(c), letter ? static_cast<char>(byte - 0x20) : c) << byte;
  }
}

}  // namespace
}  // namespace vorlane
