// The drives as the Linux FBB sees them (Dos::ShowHostNames): host names as
// they are, found ignoring the case of ASCII letters, no aliases, no 8.3
// cut; what no DOS path can spell stays out of sight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::SearchNames;

class DosHostNamesTest : public DosOnTempDrive {
 protected:
  DosHostNamesTest() {
    Write("yapp/util/pkz204g.exe", "1");
    Write("yapp/antenna-calculator-v2.zip", "22");
    Write("yapp/My Station Log.txt", "333");
    Write("yapp/README", "upper");
    Write("yapp/readme", "lower");
    Write("yapp/bell\x07.txt", "");
    Write("yapp/.hidden", "");
    dos_->ShowHostNames();
  }
  // The host file a DOS path reaches: its contents, or "" when none.
  std::string Reached(std::string_view path) {
    ByteFile file(*dos_);
    if (file.Open(path, FileAccess::Read) != DosError::None) return "";
    std::array<uint8_t, 16> buffer{};
    size_t got = 0;
    EXPECT_EQ(file.Read(buffer, got), DosError::None);
    IgnoreDosError(file.Close());
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
  }
};

TEST_F(DosHostNamesTest, ASearchShowsTheHostNamesAsTheyAre) {
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\*.*", kAttrArchive | kAttrDirectory),
            (std::vector<std::string>{".", "..", "antenna-calculator-v2.zip", "My Station Log.txt", "README", "readme",
                                      "util"}));
  EXPECT_EQ(SearchNames(*dos_, "C:\\yapp\\*.ZIP", kAttrArchive), std::vector<std::string>{"antenna-calculator-v2.zip"});
  EXPECT_EQ(SearchNames(*dos_, "C:\\yapp\\my*", kAttrArchive), std::vector<std::string>{"My Station Log.txt"});
}

TEST_F(DosHostNamesTest, APathFindsItsNamesIgnoringCaseTheExactOneFirst) {
  struct Case {
    const char* path;
    const char* reached;
  };
  const Case cases[] = {
      {"C:\\yapp\\util\\pkz204g.exe", "1"},
      {"C:\\YAPP\\UTIL\\PKZ204G.EXE", "1"},
      {"c:\\Yapp\\antenna-CALCULATOR-v2.zip", "22"},
      {"C:\\yapp\\my station log.txt", "333"},
      {"C:\\yapp\\README", "upper"},
      {"C:\\yapp\\readme", "lower"},
      {"C:\\yapp\\ReadMe", "upper"},  // neither exact: the first in byte order
      // No alias and no 8.3 cut of a long name.
      {"C:\\yapp\\ANTENN~1.ZIP", ""},
      {"C:\\yapp\\antenna-.zip", ""},
      // A trailing dot is part of a host name.
      {"C:\\yapp\\README.", ""},
      {"C:\\yapp\\bell\x07.txt", ""},
      {"C:\\yapp\\.hidden", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Reached(c.path), c.reached) << c.path;
}

TEST_F(DosHostNamesTest, APathIsSpeltBackAsOnTheDisk) {
  std::string spelled;
  ASSERT_EQ(dos_->SpelledAsShown("C:\\YAPP\\UTIL\\PKZ204G.EXE", spelled), DosError::None);
  EXPECT_EQ(spelled, "C:\\yapp\\util\\pkz204g.exe");
  ASSERT_EQ(dos_->SpelledAsShown("c:\\Yapp\\", spelled), DosError::None);
  EXPECT_EQ(spelled, "C:\\yapp");
  ASSERT_EQ(dos_->SpelledAsShown("C:\\", spelled), DosError::None);
  EXPECT_EQ(spelled, "C:\\");
  EXPECT_EQ(dos_->SpelledAsShown("C:\\yapp\\gone.zip", spelled), DosError::FileNotFound);
}

TEST_F(DosHostNamesTest, NewFilesAreStillMadeUnderDosNames) {
  ByteFile file(*dos_);
  ASSERT_EQ(file.Open("C:\\yapp\\newfile.txt", FileAccess::Write), DosError::FileNotFound);
  TextFile text(*dos_);
  ASSERT_EQ(text.Create("C:\\yapp\\allfiles.txt"), DosError::None);
  ASSERT_EQ(text.Close(), DosError::None);
  EXPECT_TRUE(std::filesystem::exists(Host("yapp/ALLFILES.TXT")));
  EXPECT_EQ(Reached("C:\\yapp\\AllFiles.txt"), "");  // empty, but there
  EXPECT_EQ(SearchNames(*dos_, "C:\\yapp\\ALL*", kAttrArchive), std::vector<std::string>{"ALLFILES.TXT"});
}

TEST(HostNamesTest, KeysAndWildcards) {
  EXPECT_EQ(HostNameKey("My Station Log.txt"), "MY STATION LOG.TXT");
  EXPECT_EQ(HostNameKey("caf\xC3\xA9"), "CAF\xC3\xA9");  // only ASCII letters fold
  EXPECT_TRUE(IsShownHostName("a b-c~d.e.f"));
  EXPECT_FALSE(IsShownHostName("a\\b"));
  EXPECT_FALSE(IsShownHostName("a\x7F"));
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "noext", true}, {"*", "a.b.c", true},   {"*.ZIP", "x.tar.zip", true}, {"*.ZIP", "x.zipx", false},
      {"A?C", "abc", true},   {"A?C", "abbc", false}, {"*LOG*", "My Log 1", true},  {"README", "readme", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HostWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace vorlane
