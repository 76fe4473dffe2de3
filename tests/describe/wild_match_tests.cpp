#include "describe/wild_match.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane::testing {
namespace {

std::string Shown(std::string_view text) {
  const WildLayout layout = LayOutWildName(text);
  std::string out;
  for (char c : layout) out += c == '\0' ? '_' : c;
  return out;
}

TEST(WildMatchTest, NamesAreLaidOutAsEightDotThree) {
  EXPECT_EQ(Shown("readme.txt"), "README__.TXT");
  EXPECT_EQ(Shown("*.*"), "********.***");
  EXPECT_EQ(Shown("*"), "********.___");
  EXPECT_EQ(Shown(".TXT"), "********.TXT");
  EXPECT_EQ(Shown("AB*.D*"), "AB******.D**");
  EXPECT_EQ(Shown("LONGFILENAME.TEXT"), "LONGFILE.TEX");  // longer parts are ignored
  EXPECT_EQ(Shown("A.B.C"), "A_______.B__");
  EXPECT_EQ(Shown("A?C"), "A?C_____.___");
  EXPECT_EQ(Shown(""), "________.___");
  EXPECT_EQ(Shown("DOCS/FILE_ID.DIZ"), "DOCS/FIL.DIZ");
}

TEST(WildMatchTest, Matches) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "NOEXT", true},
      {"*.*", "x", true},
      {"*.TXT", "readme.txt", true},
      {"*.TXT", "README.DOC", false},
      {"README.*", "README", true},
      {"README.?", "README", false},  // "?" wants a character
      {"READ??.TXT", "README.TXT", true},
      {"READ??.TXT", "READ.TXT", false},
      {"*", "README.TXT", false},  // no extension part
      {"*", "README", true},
      {".TXT", "ANY.TXT", true},
      {"LONGFILE.TXT", "LONGFILENAME.TXT", true},  // only 8 characters count
      {"F*.DIZ", "FILE_ID.DIZ", true},
      {"F*.DIZ", "DOCS/FILE_ID.DIZ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace vorlane::testing
