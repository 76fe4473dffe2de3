// The README and the manual page say the same, and the manual speaks only of
// what `make install` installs: every setting of the table in both tables,
// one measured length of the closing show, a page groff reads without a
// warning.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "config/settings.h"
#include "describe/library_archive_kinds.h"

namespace {

std::string Read(const std::string& relative) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManualTest, EverySettingStandsInBothTables) {
  const std::string readme = Read("README.md"), manual = Read("docs/vorlane.1");
  for (const vorlane::SettingRow& row : vorlane::SettingRows()) {
    // A path whose default is empty (it names no file) is written as "none".
    const std::string name(row.name), kind(vorlane::SettingKindName(row.kind)),
        value(row.default_value.empty() ? "none" : row.default_value);
    EXPECT_NE(readme.find("| `" + name + "` | " + kind + " | " + value + " | "), std::string::npos) << name;
    EXPECT_NE(manual.find(".B " + name + "\n" + kind + ", default " + value + "."), std::string::npos) << name;
  }
}

// The kinds libarchive reads stand in the README's tables and the manual as
// their table has them (line ends of the manual read as blanks).
TEST(ManualTest, TheKindsLibarchiveReadsStandAsTheirTable) {
  const std::string readme = Read("README.md");
  std::string manual = Read("docs/vorlane.1");
  for (char& c : manual) c = c == '\n' ? ' ' : c;
  const std::string files = vorlane::LibraryArchiveFiles();
  EXPECT_EQ(files, "RAR, 7Z, LHA, TAR, TGZ, TBZ, TB2 and TXZ files, and GZ, BZ2 and XZ files that hold a tar");
  EXPECT_NE(readme.find("| `MoreArchives` | Y/N | N | Y describes " + files + ", by their members |"),
            std::string::npos);
  EXPECT_NE(readme.find("  | " + files + " | yes, with `MoreArchives` | libarchive "), std::string::npos);
  EXPECT_NE(readme.find("**`MoreArchives = Y`**: " + files + "\n"), std::string::npos);
  EXPECT_NE(manual.find("Y describes " + files + ", like the classic kinds"), std::string::npos);
}

TEST(ManualTest, OneLengthOfTheShowAndOnlyInstalledFiles) {
  const std::string readme = Read("README.md"), manual = Read("docs/vorlane.1");
  for (const std::string* text : {&readme, &manual}) {
    // Measured with the fades paced by the VGA's frames.
    EXPECT_NE(text->find("about 20 seconds"), std::string::npos);
    EXPECT_NE(text->find("20.4 s"), std::string::npos);
    EXPECT_EQ(text->find("about 17"), std::string::npos);
    EXPECT_EQ(text->find("about 15"), std::string::npos);
    EXPECT_EQ(text->find("14.8 s"), std::string::npos);
  }
  // What the manual names is installed: the notes and examples only where
  // make install puts them, in share/doc/vorlane.
  std::string outside_the_docs = manual;
  for (size_t at; (at = outside_the_docs.find("share/doc/vorlane/")) != std::string::npos;) {
    outside_the_docs.erase(at, outside_the_docs.find_first_of(" \n", at) - at);
  }
  for (const char* not_installed : {"docs/", "README", "examples/", "architecture", "dos-names"}) {
    EXPECT_EQ(outside_the_docs.find(not_installed), std::string::npos) << not_installed;
  }
  for (const char* option : {"\\-\\-quiet", "\\-\\-verbose", "\\-\\-no\\-show", "XDG_STATE_HOME", "VORLANE.RUN",
                             "OnCalendar=", "Persistent=true", "flock"}) {
    EXPECT_NE(manual.find(option), std::string::npos) << option;
  }
}

TEST(ManualTest, GroffReadsThePageWithoutAWarning) {
  if (std::system("command -v groff > /dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  const std::string command = "groff -man -Tutf8 -ww -z " + std::string(VORLANE_SOURCE_DIR) + "/docs/vorlane.1 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string warnings;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) warnings += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(warnings, "");
}

}  // namespace
