#include "describe/archive_description.h"

#include <gtest/gtest.h>

#include "archive_builders.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

const std::string kDefaultWithNul = std::string(kDefault) + '\0';

class ArchiveDescriptionTest : public DescribeTest {
 protected:
  std::string Describe(std::string_view path) {
    std::string description = "left over from before";
    ArchiveDescription(run(), path, description);
    return description;
  }
};

TEST_F(ArchiveDescriptionTest, RealArchives) {
  const struct {
    const char* file;
    std::string description;
  } cases[] = {
      {"diz.zip", "Archive contains FILE_ID.DIZ.\0"s},
      {"readme.zip", "This archive includes README.TXT.\0"s},       // README.TXT comes first
      {"docs.zip", "Archive contains FILE_ID.DIZ.\0"s},             // DOCS/FILE_ID.DIZ
      {"lower.zip", kDefaultWithNul},                               // file_id.diz: the tests are case-sensitive
      {"manual.zip", "The file MANUAL_FOR_SYSOPS.DOC is includ"s},  // 40, no NUL
      {"longname.zip", "This archive includes README.TXT.\0"s},     // the cut name is no FILE_ID.DIZ
      {"stream.zip", "The file MANUAL.DOC is included!\0"s},
      {"readdoc.arj", "The file README.DOC is included!\0"s},  // .DOC before README
      {"manual.arj", "The file MANUAL.DOC is included!\0"s},
      {"level0.lzh", "This archive includes README.TXT.\0"s},
      {"level1.lzh", "The file MANUAL.DOC is included!\0"s},
      {"level2.lzh", "The file MANUAL.DOC is included!\0"s},
      {"files.arc", "FILES.BBS included!\0"s},
      {"descript.pak", "A 4DOS DESCRIPT.ION is included!\0"s},
      {"sfxzip1.exe", "Archive contains FILE_ID.DIZ.\0"s},
      {"sfxarj.exe", "The file README.DOC is included!\0"s},
      {"pic87a.gif", kDefaultWithNul},  // no archive at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(std::string("F:\\") + c.file), c.description) << c.file;
  }
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveDescriptionTest, DirectoryPartsAreStrippedAndTheFirstNotableMemberDecides) {
  const struct {
    std::vector<Member> members;
    std::string description;
  } cases[] = {
      {{{"README.TXT", ""}, {"FILE_ID.DIZ", ""}}, "This archive includes README.TXT.\0"s},
      {{{"DOCS\\FILE_ID.DIZ", ""}}, "Archive contains FILE_ID.DIZ.\0"s},
      {{{"A/B\\C/FILES.BBS", ""}}, "FILES.BBS included!\0"s},
      {{{"README.DOC", ""}}, "The file README.DOC is included!\0"s},
      {{{"DOCS.DOC\\PROG.EXE", ""}, {"X", ""}}, kDefaultWithNul},  // only the last part counts
      {{{"PROG.EXE", ""}, {"README", ""}}, "This archive includes README.\0"s},
      {{{"MANUAL_FOR_SYSOPS.DOC", ""}}, "The file MANUAL_FOR_SYSOPS.DOC is includ"s},
      {{{"FILE_ID.DIZ.BAK", ""}}, kDefaultWithNul},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(Put("T.ZIP", BuildZip(c.members))), c.description) << c.members[0].name;
  }
}

TEST_F(ArchiveDescriptionTest, EmptyDamagedAndMissingArchivesGetTheDefaultAndAreClosed) {
  std::string damaged = BuildZip({{"FILE_ID.DIZ", ""}});
  damaged[2] = 9;  // the first header's signature
  EXPECT_EQ(Describe(Put("EMPTY.ZIP", std::string("PK\x05\x06", 4) + std::string(18, '\0'))), kDefaultWithNul);
  EXPECT_EQ(Describe(Put("DAMAGED.ZIP", damaged)), kDefaultWithNul);
  EXPECT_EQ(Describe(Put("EMPTY.ARJ", BuildClassicArj({}))), kDefaultWithNul);
  EXPECT_EQ(Describe("C:\\MISSING.ZIP"), kDefaultWithNul);
  temp_.MakeDir("c/FOLDER.ZIP");
  EXPECT_EQ(Describe("C:\\FOLDER.ZIP"), kDefaultWithNul);
  // A damaged header later on: what came before it still counts.
  std::string later = BuildZip({{"PROG.EXE", ""}, {"README.TXT", ""}, {"FILE_ID.DIZ", ""}});
  later[later.find("FILE_ID") - 30] = 'X';
  EXPECT_EQ(Describe(Put("LATER.ZIP", later)), "This archive includes README.TXT.\0"s);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveDescriptionTest, FixedNamesGiveFixedLengths) {
  EXPECT_EQ(NotableMemberDescription("FILE_ID.DIZ")->size(), 30u);
  EXPECT_EQ(NotableMemberDescription("FILES.BBS")->size(), 20u);
  EXPECT_EQ(NotableMemberDescription("DESCRIPT.ION")->size(), 33u);
  EXPECT_FALSE(NotableMemberDescription("").has_value());
  EXPECT_EQ(WithoutDirectories("A\\B/C\\D"), "D");
  EXPECT_EQ(WithoutDirectories("A\\B/C"), "C");
  EXPECT_EQ(WithoutDirectories("DIR/"), "");
}

}  // namespace
}  // namespace vorlane::testing
