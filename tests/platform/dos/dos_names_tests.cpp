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
      {"README.TXT", true}, {"A", true},          {"ABCDEFGH.ABC", true}, {"CAF\x90.TXT", true}, {"A~1.X", true},
      {"readme.txt", true}, {"ABCDEFGHI", false}, {"A.ABCD", false},      {"A.B.C", false},      {"A.", false},
      {".A", false},        {"", false},          {"A B", false},         {"A+B", false},        {"A[1]", false},
      {"A;B", false},       {"A\x01.TXT", false}, {"A=B", false},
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

// Each alias comes from its host name alone (an FNV-1a hash written out in
// the code), so this table holds on every machine and for every neighbour.
TEST(DosNamesTest, AliasTable) {
  const std::pair<std::string, std::string> cases[] = {
      {"My Document.txt", "MYD~XXQE.TXT"},
      {"My Document A.zip", "MYD~XU66.ZIP"},
      {"My Document B.zip", "MYD~UVS7.ZIP"},
      {"Long File Name.txt", "LON~04ZC.TXT"},
      {"a.b.c.d", "ABC~46XX.D"},  // dots of the base are dropped
      {"archive.tar.gz", "ARC~NJ7J.GZ"},
      {"noextension-but-long", "NOE~J5AA"},
      {"x.jpeg", "X~VZ0P.JPE"},
      {"+++.txt", "_~IIWU.TXT"},  // nothing allowed left of the base
      {"trailing.", "TRA~3BUP"},
      {"\xC3\xA9t\xC3\xA9 long.txt", "\x90T\x90~DPFP.TXT"},  // CP437 where it can
      {"\xE2\x82\xAC-price.txt", "-PR~9RMD.TXT"},            // the euro sign is not in CP437
      {"\xE6\x97\xA5\xE6\x9C\xAC.doc", "_~R74T.DOC"},
      {"bad\xFFname.txt", "BAD~CPWG.TXT"},  // a byte that is no UTF-8 is left out
  };
  for (const auto& [host_name, alias] : cases) {
    EXPECT_EQ(AssignDosNames({host_name}), std::vector<std::string>{alias}) << host_name;
    EXPECT_TRUE(IsShortName(alias)) << alias;
  }
}

TEST(DosNamesTest, PlainNamesAndAliasesInOneDirectory) {
  struct Case {
    std::vector<std::string> host_names;  // ascending byte order
    std::vector<std::string> dos_names;
  };
  const Case cases[] = {
      // On a case-sensitive host both exist; the first in byte order keeps
      // the plain name.
      {{"README.TXT", "readme.txt"}, {"README.TXT", "REA~7TWH.TXT"}},
      {{"ReadMe.Txt", "readme.txt"}, {"README.TXT", "REA~7TWH.TXT"}},
      {{"ab cd", "ab ce"}, {"ABC~WH4P", "ABC~2F46"}},
      {{"ABC~1", "ab c", "abc d"}, {"ABC~1", "ABC~19C7", "ABC~TUOF"}},
      // A plain name that happens to be another name's alias keeps it; the
      // long name takes the next alias of its own sequence.
      {{"MYD~XXQE.TXT", "My Document.txt"}, {"MYD~XXQE.TXT", "MYD~AMQX.TXT"}},
      // Two long names that meet on one alias (1 in 1,679,616 for two names
      // with the same prefix and extension): the first in byte order keeps it.
      {{"report 1230.txt", "report 385.txt"}, {"REP~4PLN.TXT", "REP~1BMO.TXT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssignDosNames(c.host_names), c.dos_names) << c.host_names.back();
  }
}

TEST(DosNamesTest, AnAliasDoesNotDependOnItsNeighbours) {
  std::vector<std::string> host_names;
  for (int i = 10000; i < 15000; ++i) host_names.push_back("report " + std::to_string(i) + ".txt");
  const auto dos_names = AssignDosNames(host_names);
  EXPECT_EQ(std::set<std::string>(dos_names.begin(), dos_names.end()).size(), dos_names.size());
  for (const auto& name : dos_names) EXPECT_TRUE(IsShortName(name)) << name;
  // Each name alone gets the alias it has among 5000 others, unless one of
  // the few that met another name's alias.
  size_t moved = 0;
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (AssignDosNames({host_names[i]})[0] != dos_names[i]) ++moved;
  }
  EXPECT_LE(moved, 25u) << "5000 names with one prefix expect about 7 meetings";
  // Without the names before it, a name keeps its alias too.
  const std::vector<std::string> later(host_names.begin() + 2500, host_names.end());
  const auto later_names = AssignDosNames(later);
  for (size_t i = 0; i < later.size(); ++i) {
    if (AssignDosNames({later[i]})[0] == dos_names[2500 + i]) {
      EXPECT_EQ(later_names[i], dos_names[2500 + i]) << later[i];
    }
  }
}

TEST(DosWildcardTest, FcbStyleMatching) {
  struct Case {
    std::string pattern;
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*.TXT", "README.TXT", true},
      {"*.TXT", "README.TX", false},
      {"*.TX?", "README.TX", true},
      {"?.TXT", "A.TXT", true},
      {"?.TXT", "AB.TXT", false},
      {"????????.???", "A.B", true},
      {"R*.ZIP", "RX.ZIP", true},
      {"R*X.ZIP", "RABC.ZIP", true},  // after "*": ignored
      {"readme.txt", "README.TXT", true},
      {"README.TXT", "README.TXT", true},
      {"README.TXT", "README.TX", false},
      {"README", "README.TXT", false},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // cut to 8.3 like DOS
      {"FOO.", "FOO", true},
      {".", ".", true},
      {".", "..", false},
      {"..", "..", true},
      {"caf\x82.*", "CAF\x90.TXT", true},
      {"*.Z?P", "A.ZIP", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace vorlane
