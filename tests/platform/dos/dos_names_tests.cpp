// The rules of DOS names: 8.3 form, the name stored on create, aliases and
// wildcards.

#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/drives.h"

namespace vorlane {
namespace {

TEST(DosNamesTest, ShortNames) {
  struct Case {
    std::string name;
    bool is_short;
  };
  const Case cases[] = {
      {"README.TXT", true},  {"A", true},          {"ABCDEFGH.ABC", true},
      {"CAF\x90.TXT", true}, {"A~1.X", true},      {"readme.txt", true},
      {"ABCDEFGHI", false},  {"A.ABCD", false},    {"A.B.C", false},
      {"A.", false},         {".A", false},        {"", false},
      {"A B", false},        {"A+B", false},       {"A[1]", false},
      {"A;B", false},        {"A\x01.TXT", false}, {"A=B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShortName(c.name), c.is_short) << c.name;
}

TEST(DosNamesTest, UpperCaseCoversTheCp437Pairs) {
  EXPECT_EQ(DosUpper("abc xyz"), "ABC XYZ");
  EXPECT_EQ(DosUpper("\x87\x81\x82\x84\x86\x91\x94\xA4"), "\x80\x9A\x90\x8E\x8F\x92\x99\xA5");
  // Letters without an upper-case partner in CP437 stay as they are.
  EXPECT_EQ(DosUpper("\x83\x85\xA0"), "\x83\x85\xA0");
}

TEST(DosNamesTest, NameStoredOnCreate) {
  struct Case {
    std::string written;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT"},
      {"longfilename.text", "LONGFILE.TEX"},
      {"noext", "NOEXT"},
      {"trailing.", "TRAILING"},
      {"caf\x82.doc", "CAF\x90.DOC"},
      {"a.b.c", std::nullopt},
      {".txt", std::nullopt},
      {"two words.txt", std::nullopt},
      {"what?.txt", std::nullopt},
      {"a*", std::nullopt},
      {"a|b", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNameForCreate(c.written), c.stored) << c.written;
}

TEST(DosNamesTest, AliasAssignment) {
  struct Case {
    std::vector<std::string> host_names;  // ascending byte order
    std::vector<std::string> dos_names;
  };
  const Case cases[] = {
      {{"README.TXT", "readme.txt"}, {"README.TXT", "README~1.TXT"}},
      {{"ReadMe.Txt", "readme.txt"}, {"README.TXT", "README~1.TXT"}},
      {{"My Document.txt"}, {"MYDOCU~1.TXT"}},
      {{"a.b.c.d"}, {"ABC~1.D"}},
      {{"noextension-but-long"}, {"NOEXTE~1"}},
      {{"x.jpeg"}, {"X~1.JPE"}},
      {{"+++.txt"}, {"_~1.TXT"}},
      {{"trailing."}, {"TRAILI~1"}},
      {{"ab cd", "ab ce"}, {"ABCD~1", "ABCE~1"}},
      {{"ABC~1", "ab c", "abc d"}, {"ABC~1", "ABC~2", "ABCD~1"}},
      {{"caf\xC3\xA9 au lait.txt"}, {"CAF\x90" "AU~1.TXT"}},
      {{"\xE2\x82\xAC-price.txt"}, {"-PRICE~1.TXT"}},  // euro sign: not in CP437
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssignDosNames(c.host_names), c.dos_names) << c.host_names.front();
  }
}

TEST(DosNamesTest, AliasesNeverRepeatInALargeDirectory) {
  std::vector<std::string> host_names;
  for (int i = 1000; i < 1200; ++i) host_names.push_back("report " + std::to_string(i) + ".txt");
  const auto dos_names = AssignDosNames(host_names);
  EXPECT_EQ(dos_names[0], "REPORT~1.TXT");
  EXPECT_EQ(dos_names[9], "REPOR~10.TXT");
  EXPECT_EQ(dos_names[99], "REPO~100.TXT");
  EXPECT_EQ(std::set<std::string>(dos_names.begin(), dos_names.end()).size(), dos_names.size());
  for (const auto& name : dos_names) EXPECT_TRUE(IsShortName(name)) << name;
}

TEST(DosWildcardTest, FcbStyleMatching) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", true},     {"*.*", "README", true},
      {"*.*", ".", true},              {"*.*", "..", true},
      {"*", "README", true},           {"*", "README.TXT", false},
      {"*.TXT", "README.TXT", true},   {"*.TXT", "README.TX", false},
      {"*.TX?", "README.TX", true},    {"?.TXT", "A.TXT", true},
      {"?.TXT", "AB.TXT", false},      {"????????.???", "A.B", true},
      {"R*.ZIP", "RX.ZIP", true},      {"R*X.ZIP", "RABC.ZIP", true},  // after "*": ignored
      {"readme.txt", "README.TXT", true}, {"README.TXT", "README.TXT", true},
      {"README.TXT", "README.TX", false}, {"README", "README.TXT", false},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // cut to 8.3 like DOS
      {"FOO.", "FOO", true},           {".", ".", true},
      {".", "..", false},              {"..", "..", true},
      {"caf\x82.*", "CAF\x90.TXT", true}, {"*.Z?P", "A.ZIP", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace vorlane
