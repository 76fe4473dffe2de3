// Damaged and hostile archives: the walk always ends, never reports a member
// from bytes it did not read, and leaves no file open.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "archive_builders.h"
#include "describe/archive_reader.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using Names = std::vector<std::string>;
using ArchiveHostileTest = DescribeTest;

std::string Fixture(std::string_view name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR "/tests/describe/fixtures/") + std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool IsPrefix(const Names& part, const Names& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

const std::vector<Member> kMembers = {{"PROG.EXE", "Vorlane test program\r\n"}, {"README.TXT", "Read me first.\r\n"}};

// An archive cut short anywhere lists some first members of the whole one:
// a member whose header (name included) was cut is never reported, and
// nothing left over from an earlier, longer read shows through.
TEST_F(ArchiveHostileTest, TruncatedAnywhereListsAPrefixOfTheWhole) {
  const struct {
    const char* name;
    std::string bytes;
    size_t first_cut;  // cuts before this only test the program stub
  } archives[] = {
      {"A.ZIP", BuildZip(kMembers), 0},         {"A.LZH", BuildLzh(kMembers, 0), 0},
      {"B.LZH", BuildLzh(kMembers, 1), 0},      {"A.ARC", BuildArc(kMembers), 0},
      {"A.ZOO", BuildZoo(kMembers), 0},         {"A.ARJ", BuildClassicArj(kMembers), 0},
      {"D.ZIP", Fixture("diz.zip"), 0},         {"L.ZIP", Fixture("longname.zip"), 0},
      {"R.ARJ", Fixture("readdoc.arj"), 0},     {"C.LZH", Fixture("level2.lzh"), 0},
      {"D.LZH", Fixture("level1.lzh"), 0},      {"F.ARC", Fixture("files.arc"), 0},
      {"Z.EXE", Fixture("sfxzip1.exe"), 12784}, {"L.EXE", Fixture("sfxlzh.exe"), 1636},
      {"J.EXE", Fixture("sfxarj.exe"), 14858},
  };
  for (const auto& archive : archives) {
    const Names whole = WalkArchive(Put(archive.name, archive.bytes)).names;
    ASSERT_FALSE(whole.empty()) << archive.name;
    for (size_t cut = archive.first_cut; cut < archive.bytes.size(); ++cut) {
      const Names part = WalkArchive(Put(archive.name, archive.bytes.substr(0, cut))).names;
      ASSERT_TRUE(IsPrefix(part, whole)) << archive.name << " cut at " << cut;
    }
  }
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

// Sizes that point past the end, to 0xFFFFFFFF, or round the 32 bits back
// to the header they came from: the first member is reported, then the end.
TEST_F(ArchiveHostileTest, SizesThatPointNowhereEndTheWalk) {
  const std::vector<Member> one = {{"FIRST.TXT", "data"}};
  const std::string zip = BuildZip(one);
  const std::string lzh = BuildLzh(one);
  const std::string arc = BuildArc(one);
  const std::string arj = BuildClassicArj(one);
  const size_t arj_file = arj.find("\x60\xEA", 2);  // the file header after the main header
  const struct {
    const char* name;
    std::string bytes;
    size_t size_offset;     // of the compressed size
    uint32_t back_to_self;  // the size that would lead to the same header again
  } cases[] = {
      {"S.ZIP", zip, 18, 0u - (30 + 9)},
      {"S.LZH", lzh, 7, 0u - (static_cast<uint8_t>(lzh[0]) + 2u)},
      {"S.ARC", arc, 15, 0u - 29},
      {"S.ARJ", arj, arj_file + 16, 0u - (static_cast<uint8_t>(arj[arj_file + 2]) + 10u)},
  };
  for (const auto& c : cases) {
    for (uint32_t size : {0xFFFFFFFFu, 0x7FFFFFFFu, 100000u, c.back_to_self}) {
      std::string bytes = c.bytes;
      SetDoubleWord(bytes, c.size_offset, size);
      const Walk walk = WalkArchive(Put(c.name, bytes));
      EXPECT_EQ(walk.names, (Names{"FIRST.TXT"})) << c.name << " " << size;
      EXPECT_EQ(walk.error, EndOfArchive) << c.name << " " << size;
    }
  }
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveHostileTest, ZooChainsThatLeadBackEnd) {
  const std::string zoo = BuildZoo(kMembers);
  const size_t first = 34;
  const size_t second = zoo.find("\xDC\xA7\xC4\xFD", first + 4);
  std::string to_itself = zoo;
  SetDoubleWord(to_itself, first + 6, first);
  EXPECT_EQ(WalkArchive(Put("SELF.ZOO", to_itself)).names, (Names{"PROG.EXE"}));
  std::string to_first = zoo;
  SetDoubleWord(to_first, second + 6, first);
  EXPECT_EQ(WalkArchive(Put("LOOP.ZOO", to_first)).names, (Names{"PROG.EXE", "README.TXT"}));
  std::string to_archive_header = zoo;
  SetDoubleWord(to_archive_header, 24, 0);  // the archive header is no entry
  EXPECT_EQ(WalkArchive(Put("ZERO.ZOO", to_archive_header)).error, EndOfArchive);
  std::string far_away = zoo;
  SetDoubleWord(far_away, first + 6, 0xFFFFFFFF);
  EXPECT_EQ(WalkArchive(Put("FAR.ZOO", far_away)).names, (Names{"PROG.EXE"}));
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveHostileTest, NamesLongerThanTheBytesRead) {
  // ARJ: no NUL within 80 characters, or a first header that puts the name
  // beyond the 128 bytes read: no name, and the walk goes on.
  std::string long_arj = BuildClassicArj({{std::string(90, 'N'), "x"}, {"NEXT.TXT", "y"}});
  EXPECT_EQ(WalkArchive(Put("LONG.ARJ", long_arj)).names, (Names{"NEXT.TXT"}));
  std::string far_arj = BuildClassicArj({{"FAR.TXT", std::string(100, 'x')}, {"NEXT.TXT", "y"}});
  far_arj[far_arj.find("\x60\xEA", 2) + 4] = static_cast<char>(200);
  EXPECT_EQ(WalkArchive(Put("FAR.ARJ", far_arj)).names, (Names{"NEXT.TXT"}));

  // LZH: a name length of 255 is cut where a full read ends (106 of them).
  std::string lzh = BuildLzh({{std::string(150, 'L'), "x"}, {"NEXT.TXT", "y"}});
  lzh[21] = static_cast<char>(255);
  const Walk walk = WalkArchive(Put("LONG.LZH", lzh));
  ASSERT_FALSE(walk.names.empty());
  EXPECT_EQ(walk.names[0], std::string(106, 'L'));
  // ... but a short file that holds fewer bytes than the name is damaged.
  std::string short_lzh = BuildLzh({{"SHORT.TXT", ""}});
  short_lzh[21] = 60;
  EXPECT_EQ(WalkArchive(Put("SHORT.LZH", short_lzh)).error, EndOfArchive);

  // ZIP: a name length of 65535 is cut to the 98 characters read.
  std::string zip = BuildZip({{std::string(120, 'Z'), "x"}});
  SetWord(zip, 26, 0xFFFF);
  EXPECT_EQ(WalkArchive(Put("LONG.ZIP", zip)).names, (Names{std::string(98, 'Z')}));
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

// Level-2 LZH headers: a chain of extended headers that is broken, or
// longer than the header, yields no name rather than a wrong one.
TEST_F(ArchiveHostileTest, BrokenExtendedHeadersOfLevel2) {
  const std::string real = Fixture("level2.lzh");
  ASSERT_EQ(real[20], 2);
  const struct {
    const char* what;
    size_t offset;
    uint16_t value;
  } cases[] = {
      {"first extension of size 1", 24, 1},
      {"first extension of size 2", 24, 2},
      {"first extension longer than the header", 24, 0xFFFF},
      {"no extension at all", 24, 0},
  };
  for (const auto& c : cases) {
    std::string bytes = real;
    SetWord(bytes, c.offset, c.value);
    const Names names = WalkArchive(Put("EXT.LZH", bytes)).names;
    // The first member has no name now; the others are still found.
    EXPECT_EQ(names, (Names{"README.DOC", "FILE_ID.DIZ"})) << c.what;
  }
  std::string tiny = real;
  SetWord(tiny, 0, 20);  // a level-2 header shorter than its fixed part
  EXPECT_EQ(WalkArchive(Put("TINY.LZH", tiny)).error, EndOfArchive);
}

}  // namespace
}  // namespace vorlane::testing
