// The caps on an archive walk: a hostile archive of millions of headers
// stops after kMostHeadersWalked headers or kMostBytesWalked bytes read,
// whichever comes first, as at the end of the archive; an archive within
// the caps is walked as before. The reads are counted, not timed (make
// bench times them).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_builders.h"
#include "chained_archives.h"
#include "describe/archive_description.h"
#include "describe/archive_walk.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using namespace std::string_literals;
using ArchiveCapsTest = DescribeTest;

constexpr uint32_t kHeaderRead = 128;

// Every member the walk reports, and the error it ended with.
struct Walked {
  std::vector<std::string> names;
  int16_t error = 0;
};
Walked WalkAll(ArchiveBytes& bytes, ArchiveKind kind) {
  ArchiveWalk walk(bytes);
  Walked walked;
  walked.error = walk.Start(kind, "*.*");
  while (walked.error == 0) {
    walked.names.push_back(walk.CurrentMemberName());
    walk.FindNextMember(walked.error);
  }
  EXPECT_EQ(walk.CurrentMemberName(), "");  // at the end, on no member
  return walked;
}

TEST(ArchiveCapsBytesTest, TheCapsComeToAboutFourThousandHeaders) {
  EXPECT_EQ(kMostHeadersWalked, 4096u);
  EXPECT_EQ(kMostBytesWalked, kMostHeadersWalked * kHeaderRead);
}

// 4 million members: the walk reports the first 4096 and reads no header
// after them.
TEST(ArchiveCapsBytesTest, AZipOfFourMillionMembersStopsAtTheHeaderCap) {
  ChainedHeaders zip = ChainedZip(4'000'000);
  ASSERT_EQ(zip.size(), 4'000'000ull * 31 + 64);
  const Walked walked = WalkAll(zip, ArchiveKind::Zip);
  EXPECT_EQ(walked.error, EndOfArchive);
  EXPECT_EQ(walked.names, std::vector<std::string>(kMostHeadersWalked, "A"));
  EXPECT_EQ(zip.reads(), kMostHeadersWalked);
  EXPECT_EQ(zip.last_read(), (kMostHeadersWalked - 1) * 31);
}

// 10 million entries of 10 bytes: the archive header's read counts, so the
// bytes cap ends the walk after the 4095th entry. The entries overlap, so
// their name fields hold their neighbours' bytes; what counts is what is
// read.
TEST(ArchiveCapsBytesTest, AZooOfTenMillionEntriesStopsAtTheBytesCap) {
  ChainedHeaders zoo = ChainedZoo(10'000'000);
  ASSERT_EQ(zoo.size(), 34 + 10'000'000ull * 10 + 64);
  const Walked walked = WalkAll(zoo, ArchiveKind::Zoo);
  EXPECT_EQ(walked.error, EndOfArchive);
  EXPECT_EQ(zoo.reads(), 1 + (kMostHeadersWalked - 1));
  EXPECT_EQ(zoo.last_read(), 34 + (kMostHeadersWalked - 2) * 10);
  // Described from what the walk got to, at the same cost.
  ChainedHeaders again = ChainedZoo(10'000'000);
  ArchiveWalk walk(again);
  EXPECT_EQ(walk.Start(ArchiveKind::Zoo, "README.*"), EndOfArchive);
  EXPECT_EQ(again.reads(), zoo.reads());
}

// A chain shorter than the caps is walked to its end.
TEST(ArchiveCapsBytesTest, ChainsWithinTheCapsAreWalkedToTheirEnd) {
  ChainedHeaders zip = ChainedZip(kMostHeadersWalked - 1);
  const Walked walked = WalkAll(zip, ArchiveKind::Zip);
  EXPECT_EQ(walked.names.size(), kMostHeadersWalked - 1);
  EXPECT_EQ(zip.reads(), kMostHeadersWalked);  // the last read finds no header: the end
}

// Real files on disk, through the reader and the description: a README
// that is the last header the walk may read describes the archive, one
// header further on it does not. Each archive's walk has caps of its own.
TEST_F(ArchiveCapsTest, TheNotableMemberJustWithinTheCapsCountsOneFurtherOnDoesNot) {
  const auto zip_with_readme_as = [](uint32_t header) {
    std::vector<Member> members(header - 1, Member{"X", ""});
    members.push_back({"README.TXT", ""});
    return BuildZip(members);
  };
  const auto zoo_with_readme_as = [](uint32_t entry) {
    std::vector<Member> members(entry - 1, Member{"X", ""});
    members.push_back({"README.TXT", ""});
    return BuildZoo(members);
  };
  const std::string described = "This archive includes README.TXT.";
  const std::string not_described = std::string(kDefault);
  const struct {
    const char* name;
    std::string bytes;
    const std::string& description;
  } cases[] = {
      {"IN.ZIP", zip_with_readme_as(kMostHeadersWalked), described},
      {"OUT.ZIP", zip_with_readme_as(kMostHeadersWalked + 1), not_described},
      {"IN.ZOO", zoo_with_readme_as(kMostHeadersWalked - 1), described},  // the archive header's read counts
      {"OUT.ZOO", zoo_with_readme_as(kMostHeadersWalked), not_described},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArchiveDescription(run(), Put(c.name, c.bytes)).value_or(std::string(kDefault)), c.description) << c.name;
  }
  const Walk walk = WalkArchive("C:\\OUT.ZIP");
  EXPECT_EQ(walk.names.size(), kMostHeadersWalked);
  EXPECT_EQ(walk.error, EndOfArchive);
  EXPECT_EQ(WalkArchive("C:\\IN.ZIP").names.size(), kMostHeadersWalked);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

// Such a ZOO as a real file of a million entries (10 MB; make bench writes
// the 10 million): the reader stops at the cap there too.
TEST_F(ArchiveCapsTest, ARealFileOfAMillionEntriesStopsAtTheCap) {
  ChainedHeaders zoo = ChainedZoo(1'000'000);
  if (!zoo.WriteTo(temp_.Path("c/HOSTILE.ZOO"))) GTEST_SKIP() << "no room for a 10 MB file here";
  const size_t reads_before = dos().faults().Count(DosOperation::Read);
  EXPECT_EQ(ArchiveDescription(run(), "C:\\HOSTILE.ZOO"), std::nullopt);
  // The headers lie one behind the other: a read ahead takes hundreds of
  // them, and the reads end with the cap's header.
  const size_t reads = dos().faults().Count(DosOperation::Read) - reads_before;
  EXPECT_GE(reads, 1u);
  EXPECT_LE(reads, kMostHeadersWalked / 64);
}

}  // namespace
}  // namespace vorlane::testing
