// The walk over bytes held in memory, as the fuzzers use it: for every real
// archive it lists what the reader lists from the file, and describes it as
// the file is described.

#include "describe/archive_walk.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

#include "describe/archive_bytes.h"
#include "describe/archive_description.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

std::vector<uint8_t> FixtureBytes(const std::string& file) {
  std::ifstream in(VORLANE_SOURCE_DIR "/tests/describe/fixtures/" + file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesInMemory(ArchiveKind kind, std::span<const uint8_t> bytes, int16_t& error) {
  ArchiveBytesInMemory archive(bytes);
  ArchiveWalk walk(archive);
  std::vector<std::string> names;
  error = walk.Start(kind, "*.*");
  while (error == 0) {
    names.push_back(walk.CurrentMemberName());
    walk.FindNextMember(error);
  }
  return names;
}

using ArchiveWalkTest = DescribeTest;

TEST_F(ArchiveWalkTest, BytesInMemoryAreWalkedAsTheFileIs) {
  for (const char* file : {"diz.zip", "docs.zip", "lower.zip", "longname.zip", "manual.zip", "readme.zip", "stream.zip",
                           "readdoc.arj", "manual.arj", "level0.lzh", "level1.lzh", "level2.lzh", "files.arc",
                           "descript.pak", "sfxzip1.exe", "sfxzip2.exe", "sfxlzh.exe", "sfxarj.exe", "pic87a.gif"}) {
    std::string upper = file;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const ArchiveKind kind = KindFromName(upper);
    const std::vector<uint8_t> bytes = FixtureBytes(file);
    ASSERT_FALSE(bytes.empty()) << file;

    const Walk from_file = WalkArchive(std::string("F:\\") + file);
    int16_t error = 0;
    EXPECT_EQ(NamesInMemory(kind, bytes, error), from_file.names) << file;
    EXPECT_EQ(error, from_file.error) << file;

    EXPECT_EQ(ArchiveBytesDescription(kind, bytes), ArchiveDescription(run(), std::string("F:\\") + file)) << file;
  }
}

TEST_F(ArchiveWalkTest, ReadsInMemoryEndWhereTheBytesDo) {
  const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
  ArchiveBytesInMemory archive(bytes);
  std::array<uint8_t, 3> into{};
  size_t bytes_read = 99;
  EXPECT_EQ(archive.ReadAt(0, into, bytes_read), DosError::None);
  EXPECT_EQ(bytes_read, 3u);
  EXPECT_EQ(into, (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(archive.ReadAt(2, into, bytes_read), DosError::None);
  EXPECT_EQ(bytes_read, 2u);
  EXPECT_EQ(into[0], 3);
  for (uint32_t beyond : {4u, 5u, 0xFFFFFFFFu}) {
    EXPECT_EQ(archive.ReadAt(beyond, into, bytes_read), DosError::None);
    EXPECT_EQ(bytes_read, 0u) << beyond;
  }
}

}  // namespace
}  // namespace vorlane::testing
