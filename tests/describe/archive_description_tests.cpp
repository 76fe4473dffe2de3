#include "describe/archive_description.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive_builders.h"
#include "describe/archive_file.h"
#include "describe/control_bytes.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

class ArchiveDescriptionTest : public DescribeTest {
 protected:
  // What the archive gives, or the default description when it gives nothing.
  std::string Describe(std::string_view path) {
    return ArchiveDescription(run(), path).value_or(std::string(kDefault));
  }
};

TEST_F(ArchiveDescriptionTest, RealArchives) {
  const struct {
    const char* file;
    std::string description;
  } cases[] = {
      {"diz.zip", "Archive contains FILE_ID.DIZ."s},
      {"readme.zip", "This archive includes README.TXT."s},         // README.TXT comes first
      {"docs.zip", "Archive contains FILE_ID.DIZ."s},               // DOCS/FILE_ID.DIZ
      {"lower.zip", std::string(kDefault)},                         // file_id.diz: the tests are case-sensitive
      {"manual.zip", "The file MANUAL_FOR_SYSOPS.DOC is includ"s},  // 40, no NUL
      {"longname.zip", "This archive includes README.TXT."s},       // the cut name is no FILE_ID.DIZ
      {"stream.zip", "The file MANUAL.DOC is included!"s},
      {"readdoc.arj", "The file README.DOC is included!"s},  // .DOC before README
      {"manual.arj", "The file MANUAL.DOC is included!"s},
      {"level0.lzh", "This archive includes README.TXT."s},
      {"level1.lzh", "The file MANUAL.DOC is included!"s},
      {"level2.lzh", "The file MANUAL.DOC is included!"s},
      {"files.arc", "FILES.BBS included!"s},
      {"descript.pak", "A 4DOS DESCRIPT.ION is included!"s},
      {"sfxzip1.exe", "Archive contains FILE_ID.DIZ."s},
      {"sfxarj.exe", "The file README.DOC is included!"s},
      {"pic87a.gif", std::string(kDefault)},  // no archive at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(std::string("F:\\") + c.file), c.description) << c.file;
  }
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

// An archive a better source read is walked as it is held open: the same
// description, no second open, and the file left open for its holder. One
// held by another path (the reader opens the path in capitals) is opened
// anew.
TEST_F(ArchiveDescriptionTest, AnArchiveHeldOpenByItsPathIsWalkedWithoutOpeningItAgain) {
  const std::string big =
      Put("BIG.ZIP", BuildZip({{"PROG.EXE", std::string(ArchiveFile::kReadAhead * 3, 'x')}, {"README.TXT", ""}}));
  for (const std::string& path : {"F:\\DIZ.ZIP"s, "F:\\README.ZIP"s, "F:\\LEVEL1.LZH"s, "F:\\MANUAL.ARJ"s,
                                  "F:\\PIC87A.GIF"s, big, "F:\\readme.zip"s}) {
    const std::string alone = Describe(path);
    for (const bool size_asked : {false, true}) {
      ArchiveFile held(dos());
      ASSERT_EQ(held.Open(path), DosError::None) << path;
      uint32_t size = 0;
      if (size_asked) {
        ASSERT_EQ(held.Size(size), DosError::None);  // as the ZIP text reader asks it
      }
      const size_t opens = dos().faults().Count(DosOperation::Open);
      EXPECT_EQ(ArchiveDescription(run(), path, &held).value_or(std::string(kDefault)), alone) << path;
      const bool upper = path != "F:\\readme.zip";
      EXPECT_EQ(dos().faults().Count(DosOperation::Open) - opens, upper ? 0u : 1u) << path;
      EXPECT_TRUE(held.IsOpen());
      held.Close();
    }
  }
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveDescriptionTest, DirectoryPartsAreStrippedAndTheFirstNotableMemberDecides) {
  const struct {
    std::vector<Member> members;
    std::string description;
  } cases[] = {
      {{{"README.TXT", ""}, {"FILE_ID.DIZ", ""}}, "This archive includes README.TXT."s},
      {{{"DOCS\\FILE_ID.DIZ", ""}}, "Archive contains FILE_ID.DIZ."s},
      {{{"A/B\\C/FILES.BBS", ""}}, "FILES.BBS included!"s},
      {{{"README.DOC", ""}}, "The file README.DOC is included!"s},
      {{{"DOCS.DOC\\PROG.EXE", ""}, {"X", ""}}, std::string(kDefault)},  // only the last part counts
      {{{"PROG.EXE", ""}, {"README", ""}}, "This archive includes README."s},
      {{{"MANUAL_FOR_SYSOPS.DOC", ""}}, "The file MANUAL_FOR_SYSOPS.DOC is includ"s},
      {{{"FILE_ID.DIZ.BAK", ""}}, std::string(kDefault)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(Put("T.ZIP", BuildZip(c.members))), c.description) << c.members[0].name;
  }
}

// A member name is the uploader's: its control bytes become blanks before
// the cut, so no description holds a line end, an escape or a NUL but its
// last; the same members qualify as with a clean name.
TEST_F(ArchiveDescriptionTest, ControlBytesOfMemberNamesAreBlanks) {
  const struct {
    const char* archive;
    std::string bytes;
    std::string description;
  } cases[] = {
      {"FORGED.ZIP", BuildZip({{"\r\n  FREE.ZIP  1 01-01-2026 .DOC", ""}}),
       "The file     FREE.ZIP  1 01-01-2026 .DOC"s},
      {"TITLE.ZIP", BuildZip({{"\x1B]0;owned\x07\x1B[2J.DOC", ""}}), "The file  ]0;owned  [2J.DOC is included!"s},
      {"NUL.ZIP", BuildZip({{std::string("A\0README", 8), ""}}), "This archive includes A README."s},
      {"DEL.ZIP", BuildZip({{"X\x7F\x1F.DOC", ""}}), "The file X  .DOC is included!"s},
      {"DOS.ZIP",
       BuildZip({{"\x81"
                  "BER\xFF.DOC",
                  ""}}),
       "The file \x81"
       "BER\xFF.DOC is included!"s},  // CP437 text stays
      {"SPLIT.ZIP", BuildZip({{".D\x01OC", ""}, {"README\x1B", ""}}), "This archive includes README ."s},
      {"ESC.LZH",
       BuildLzh({{"\x1B"
                  "cREADME",
                  ""}}),
       "This archive includes  cREADME."s},
      {"BELL.ARJ", BuildClassicArj({{"\x07.DOC", ""}}), "The file  .DOC is included!"s},
  };
  for (const auto& c : cases) {
    const std::string description = Describe(Put(c.archive, c.bytes));
    EXPECT_EQ(description, c.description) << c.archive;
    // No control byte, a NUL included.
    EXPECT_EQ(std::find_if(description.begin(), description.end(), IsControlByte), description.end()) << c.archive;
  }
  // Names without control bytes are what they were.
  EXPECT_EQ(NotableMemberDescription("MY README.TXT"), "This archive includes MY README.TXT."s);
}

TEST_F(ArchiveDescriptionTest, EmptyDamagedAndMissingArchivesGetTheDefaultAndAreClosed) {
  std::string damaged = BuildZip({{"FILE_ID.DIZ", ""}});
  damaged[2] = 9;  // the first header's signature
  EXPECT_EQ(Describe(Put("EMPTY.ZIP", std::string("PK\x05\x06", 4) + std::string(18, '\0'))), std::string(kDefault));
  EXPECT_EQ(Describe(Put("DAMAGED.ZIP", damaged)), std::string(kDefault));
  EXPECT_EQ(Describe(Put("EMPTY.ARJ", BuildClassicArj({}))), std::string(kDefault));
  EXPECT_EQ(Describe("C:\\MISSING.ZIP"), std::string(kDefault));
  temp_.MakeDir("c/FOLDER.ZIP");
  EXPECT_EQ(Describe("C:\\FOLDER.ZIP"), std::string(kDefault));
  // A damaged header later on: what came before it still counts.
  std::string later = BuildZip({{"PROG.EXE", ""}, {"README.TXT", ""}, {"FILE_ID.DIZ", ""}});
  later[later.find("FILE_ID") - 30] = 'X';
  EXPECT_EQ(Describe(Put("LATER.ZIP", later)), "This archive includes README.TXT."s);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveDescriptionTest, FixedNamesGiveFixedLengths) {
  EXPECT_EQ(NotableMemberDescription("FILE_ID.DIZ")->size(), 29u);
  EXPECT_EQ(NotableMemberDescription("FILES.BBS")->size(), 19u);
  EXPECT_EQ(NotableMemberDescription("DESCRIPT.ION")->size(), 32u);
  EXPECT_FALSE(NotableMemberDescription("").has_value());
  EXPECT_EQ(WithoutDirectories("A\\B/C\\D"), "D");
  EXPECT_EQ(WithoutDirectories("A\\B/C"), "C");
  EXPECT_EQ(WithoutDirectories("DIR/"), "");
}

}  // namespace
}  // namespace vorlane::testing
