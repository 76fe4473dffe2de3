// 7plus files described by their first line; lines of any other form, and
// files of other names, are not.

#include "describe/seven_plus.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using namespace std::string_literals;

TEST(SevenPlusKindFromName, KnowsPartsErrorReportsAndCorrections) {
  const std::pair<const char*, SevenPlusKind> cases[] = {
      {"PROG.P01", SevenPlusKind::Part},
      {"PROG.P0A", SevenPlusKind::Part},
      {"PROG.PFF", SevenPlusKind::Part},
      {"prog.p1f", SevenPlusKind::Part},
      {"PROG.7PL", SevenPlusKind::Part},
      {"PROG.ERR", SevenPlusKind::ErrorReport},
      {"PROG.COR", SevenPlusKind::Correction},
      {"PROG.P00", SevenPlusKind::None},
      {"PROG.PG1", SevenPlusKind::None},
      {"PROG.P1", SevenPlusKind::None},
      {"PROG.PAS", SevenPlusKind::None},
      {"PROG", SevenPlusKind::None},
      {"P01", SevenPlusKind::None},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(SevenPlusKindFromName(name), kind) << name;
}

struct Case {
  SevenPlusKind kind;
  std::string line;
  std::optional<std::string> description;
};

TEST(SevenPlusDescription, TellsPartCountNameAndSize) {
  const std::string tail =
      " 0D80 036 (7PLUS v2.2) \xB0\xB1\xB2*\xA4"
      "FH";
  const Case cases[] = {
      {SevenPlusKind::Part, " go_7+. 001 of 003 PROG.EXE     0022117" + tail,
       "7plus part 1/3 of PROG.EXE, 22117 bytes"s},
      {SevenPlusKind::Part, " go_7+. 003 of 003 PROG.EXE     0022117" + tail,
       "7plus part 3/3 of PROG.EXE, 22117 bytes"s},
      {SevenPlusKind::Part, " go_7+. 001 of 001 SPOCK 0022117" + tail, "7plus part 1/1 of SPOCK, 22117 bytes"s},
      {SevenPlusKind::Part, " go_7+. 012 of 255 BIGFILE.ZIP  1234567" + tail,
       "7plus 12/255 BIGFILE.ZIP, 1234567 bytes"s},
      {SevenPlusKind::Part, " go_7+. 001 of 002 A_RATHER_LONG_NAME.TAR 9999999999" + tail,
       "7plus 1/2 A_RATHER_LONG_NAME.TAR"s},
      {SevenPlusKind::Part, " go_7+. 004 of 003 PROG.EXE 0022117" + tail, std::nullopt},
      {SevenPlusKind::Part, " go_7+. 000 of 003 PROG.EXE 0022117" + tail, std::nullopt},
      {SevenPlusKind::Part, " go_7+. 001 af 003 PROG.EXE 0022117" + tail, std::nullopt},
      {SevenPlusKind::Part, " go_7+. 001 of 003 PROG.EXE 22x17" + tail, std::nullopt},
      {SevenPlusKind::Part, " go_7+. 001 of 003 PR\x1bOG.EXE 0022117" + tail, std::nullopt},
      {SevenPlusKind::Part, " go_7+. 001 of 003", std::nullopt},
      {SevenPlusKind::Part, "Just a text file that someone named .P01", std::nullopt},
      {SevenPlusKind::Part, " go_text. PROG.ERR", std::nullopt},
      {SevenPlusKind::ErrorReport, " go_text. PROG.ERR", "7plus error report PROG.ERR"s},
      {SevenPlusKind::Correction, " go_text. PROG.COR", "7plus correction file PROG.COR"s},
      {SevenPlusKind::ErrorReport, " go_7+. 001 of 003 PROG.EXE 0022117" + tail, std::nullopt},
      {SevenPlusKind::ErrorReport, "Error in line 12", std::nullopt},
      {SevenPlusKind::None, " go_7+. 001 of 003 PROG.EXE 0022117" + tail, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SevenPlusDescription(c.kind, c.line), c.description) << c.line;
}

}  // namespace
}  // namespace vorlane
