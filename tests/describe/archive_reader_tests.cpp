#include "describe/archive_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archive_builders.h"
#include "describe/archive_file.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kLongName =
    "DOCUMENTATION/FOR_THE_SYSOP_OF_THE_BOARD/AND_FOR_EVERY_USER_WHO_READS_IT/BEFORE_ASKING_QUESTIONS/FILE_ID.DIZ";

// The fixtures of tests/describe/fixtures, made by the real packers at their
// default settings; each list is what that packer's own listing shows
// (unzip -Z1, arj l, lha l, arc l), except where the reader stops on purpose.
struct FixtureCase {
  const char* file;
  ArchiveKind kind;
  Names names;
};

class ArchiveReaderFixtureTest : public DescribeTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(ArchiveReaderFixtureTest, ListsWhatThePackerListed) {
  const FixtureCase& c = GetParam();
  ArchiveReader reader(dos());
  int16_t error = 0;
  reader.FindFirstMember(std::string("F:\\") + c.file, "*.*", error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(reader.kind(), c.kind);
  reader.CloseArchive();

  const Walk walk = WalkArchive(std::string("F:\\") + c.file);
  EXPECT_EQ(walk.names, c.names);
  EXPECT_EQ(walk.error, EndOfArchive);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

INSTANTIATE_TEST_SUITE_P(
    RealPackers, ArchiveReaderFixtureTest,
    ::testing::Values(FixtureCase{"diz.zip", ArchiveKind::Zip, {"PROG.EXE", "FILE_ID.DIZ", "README.TXT"}},
                      FixtureCase{"docs.zip", ArchiveKind::Zip, {"PROG.EXE", "DOCS/FILE_ID.DIZ"}},
                      FixtureCase{"lower.zip", ArchiveKind::Zip, {"PROG.EXE", "file_id.diz"}},
                      // More than 98 characters: cut to what the 128 bytes read hold.
                      FixtureCase{"longname.zip", ArchiveKind::Zip, {kLongName.substr(0, 98), "README.TXT"}},
                      // Sizes in a data descriptor after the data: the local header says 0,
                      // so the walk ends after the first member.
                      FixtureCase{"stream.zip", ArchiveKind::Zip, {"MANUAL.DOC"}},
                      // arj 3.10: 46-byte first headers; the main header is no member.
                      FixtureCase{"readdoc.arj", ArchiveKind::Arj, {"PROG.EXE", "README.DOC", "README.TXT"}},
                      FixtureCase{"manual.arj", ArchiveKind::Arj, {"MANUAL.DOC", "FILE_ID.DIZ"}},
                      FixtureCase{"level0.lzh", ArchiveKind::Lzh, {"PROG.EXE", "README.TXT", "FILE_ID.DIZ"}},
                      FixtureCase{"level1.lzh", ArchiveKind::Lzh, {"MANUAL.DOC", "PROG.EXE", "FILE_ID.DIZ"}},
                      FixtureCase{"level2.lzh", ArchiveKind::Lzh, {"MANUAL.DOC", "README.DOC", "FILE_ID.DIZ"}},
                      FixtureCase{"files.arc", ArchiveKind::Arc, {"FILES.BBS", "MANUAL.DOC", "PROG.EXE"}},
                      FixtureCase{"descript.pak", ArchiveKind::Arc, {"DESCRIPT.ION", "PROG.EXE"}},
                      // Self-extracting programs: the ZIP at 12784 is found by the third
                      // probe after the one at 15770 failed.
                      FixtureCase{"sfxzip1.exe", ArchiveKind::Zip, {"PROG.EXE", "FILE_ID.DIZ", "README.TXT"}},
                      FixtureCase{"sfxzip2.exe", ArchiveKind::Zip, {"README.TXT", "FILE_ID.DIZ"}},
                      FixtureCase{"sfxlzh.exe", ArchiveKind::Lzh, {"MANUAL.DOC", "PROG.EXE", "FILE_ID.DIZ"}},
                      FixtureCase{"sfxarj.exe", ArchiveKind::Arj, {"PROG.EXE", "README.DOC", "README.TXT"}}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

using ArchiveReaderTest = DescribeTest;

const std::vector<Member> kMembers = {
    {"PROG.EXE", "Vorlane test program\r\n"}, {"OLD.TXT", "gone\r\n", true}, {"README.TXT", "Read me first.\r\n"}};
const Names kAllNames = {"PROG.EXE", "OLD.TXT", "README.TXT"};

TEST_F(ArchiveReaderTest, LayoutsNoPackerHereWritesAnyMore) {
  // Classic ARJ headers (first header 30 bytes, name at offset 34).
  EXPECT_EQ(WalkArchive(Put("CLASSIC.ARJ", BuildClassicArj(kMembers))).names, kAllNames);
  // ZOO: the deleted entry is skipped, and so is the empty one that ends the
  // chain (lsar lists the other two of this archive the same).
  EXPECT_EQ(WalkArchive(Put("BUILT.ZOO", BuildZoo(kMembers))).names, (Names{"PROG.EXE", "README.TXT"}));
  // Directory (3) and volume label (4) entries of ARJ have no member name.
  std::string arj = BuildClassicArj(kMembers);
  const size_t first_file = arj.find("\x60\xEA", 2);
  arj.insert(first_file, ArjHeader(3, "DOCS", 0, 0) + ArjHeader(4, "VOLUME", 0, 0));
  EXPECT_EQ(WalkArchive(Put("DIRS.ARJ", arj)).names, kAllNames);
  EXPECT_EQ(WalkArchive(Put("LEVEL0.LZH", BuildLzh(kMembers, 0))).names, kAllNames);
  EXPECT_EQ(WalkArchive(Put("LEVEL1.LZH", BuildLzh(kMembers, 1))).names, kAllNames);

  // ARC: a name filling all 13 bytes without NUL gives its first 12; the
  // short header of method 1 is 25 bytes long.
  std::string arc = BuildArc({{"ABCDEFGHIJKLM", "data"}, {"NEXT.TXT", "x"}});
  EXPECT_EQ(WalkArchive(Put("FULL.ARC", arc)).names, (Names{"ABCDEFGHIJKL", "NEXT.TXT"}));
  std::string old = BuildArc({{"OLD.TXT", "data"}, {"NEXT.TXT", "x"}});
  old[1] = 1;
  old.erase(25, 4);  // no original size in the short header
  EXPECT_EQ(WalkArchive(Put("OLD.ARC", old)).names, (Names{"OLD.TXT", "NEXT.TXT"}));
}

TEST_F(ArchiveReaderTest, PatternsChooseMembers) {
  EXPECT_EQ(WalkArchive("F:\\diz.zip", "*.TXT").names, (Names{"README.TXT"}));
  EXPECT_EQ(WalkArchive("F:\\diz.zip", "file_id.*").names, (Names{"FILE_ID.DIZ"}));
  EXPECT_EQ(WalkArchive("F:\\diz.zip", "*.BAT").error, EndOfArchive);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveReaderTest, PathWithoutDotTakesTheFirstExistingExtension) {
  Put("UPLOAD.LZH", BuildLzh({{"IN.LZH", "x"}}));
  EXPECT_EQ(WalkArchive("C:\\UPLOAD").names, (Names{"IN.LZH"}));
  Put("UPLOAD.ZIP", BuildZip({{"IN.ZIP", "x"}}));  // .ZIP is tried before .LZH
  EXPECT_EQ(WalkArchive("c:\\upload").names, (Names{"IN.ZIP"}));
  Put("SETUP.EXE", MzStub(100));  // found, but no archive inside
  EXPECT_EQ(WalkArchive("C:\\SETUP").error, EndOfArchive);
  EXPECT_EQ(WalkArchive("C:\\NOTHING").error, EndOfArchive);
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveReaderTest, WhatIsNoArchiveEndsAtOnceAndLeavesNothingOpen) {
  const std::string zip = BuildZip({{"A.TXT", "x"}});
  temp_.MakeDir("c/FOLDER.ZIP");
  const struct {
    const char* name;
    std::string bytes;
    int16_t error;
  } cases[] = {
      {"PLAIN.EXE", MzStub(20000), EndOfArchive},  // not self-extracting
      {"TINY.EXE", "MZ", EndOfArchive},
      {"ONE.COM", "M", EndOfArchive},
      {"EMPTY.COM", "", EndOfArchive},
      {"NOTMZ.EXE", "ZM" + std::string(20000, '\0'), EndOfArchive},
      {"TEXT.ZIP", "This is no archive at all.", EndOfArchive},
      {"EMPTY.ZIP", std::string("PK\x05\x06", 4) + std::string(18, '\0'), EndOfArchive},
      {"EMPTY.ARC", std::string("\x1A\x00", 2), EndOfArchive},
      {"EMPTY.LZH", std::string(1, '\0'), EndOfArchive},
      {"EMPTY.ARJ", BuildClassicArj({}), EndOfArchive},
      {"EMPTY.ZOO", BuildZoo({}), EndOfArchive},
      {"ZIP.ARJ", zip, EndOfArchive},  // a ZIP under another name
      {"ZIP.TXT", zip, EndOfArchive},  // no archive ending: not even opened
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WalkArchive(Put(c.name, c.bytes)).error, c.error) << c.name;
  }
  EXPECT_EQ(WalkArchive("C:\\MISSING.ZIP").error, 2);
  EXPECT_EQ(WalkArchive("C:\\NO\\DIR.ZIP").error, 3);
  EXPECT_EQ(WalkArchive("C:\\FOLDER.ZIP").error, 5);  // a directory is no file
  EXPECT_EQ(WalkArchive("Q:\\X.ZIP").error, 15);      // no such drive
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

TEST_F(ArchiveReaderTest, ReadOnlyFilesAreRead) {
  const std::string path = Put("LOCKED.ZIP", BuildZip({{"A.TXT", "x"}}));
  ASSERT_EQ(chmod(temp_.Path("c/LOCKED.ZIP").c_str(), 0444), 0);
  EXPECT_EQ(WalkArchive(path).names, (Names{"A.TXT"}));
}

TEST_F(ArchiveReaderTest, DosErrorsOfSeeksAndReadsEndTheWalk) {
  // Members larger than a read ahead: each header is a read of its own.
  const std::string data(ArchiveFile::kReadAhead + 100, 'x');
  const std::string path = Put("THREE.ZIP", BuildZip({{"A.TXT", data}, {"B.TXT", data}, {"C.TXT", data}}));
  // Reads: the first header's, then the second's.
  dos().faults().Arm(DosOperation::Read, 2, DosError::DeviceReadFault);
  Walk walk = WalkArchive(path);
  EXPECT_EQ(walk.names, (Names{"A.TXT"}));
  EXPECT_EQ(walk.error, 161);
  dos().faults().Arm(DosOperation::Read, 1, DosError::DriveNotReady);
  EXPECT_EQ(WalkArchive(path).error, 152);
  // Seeks: to the first header, back to it, to the second.
  dos().faults().Arm(DosOperation::Seek, 3, DosError::DiskSeek);
  walk = WalkArchive(path);
  EXPECT_EQ(walk.names, (Names{"A.TXT"}));
  EXPECT_EQ(walk.error, 156);
  dos().faults().Arm(DosOperation::Open, 1, DosError::TooManyOpenFiles);
  EXPECT_EQ(WalkArchive(path).error, 4);
  dos().faults().Disarm();
  EXPECT_EQ(FreeHandles(), Dos::kMaxOpenFiles);
}

// The file's bytes as the walk reads them, a read ahead at a time: every
// read gives what the file holds there, whichever read ahead it falls in,
// straddles or passes, up to the end and past it; a small archive is one
// read of the disk.
TEST_F(ArchiveReaderTest, ReadsAheadGiveTheFilesOwnBytes) {
  std::string bytes(ArchiveFile::kReadAhead * 2 + 300, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  const std::string path = Put("BYTES.BIN", bytes);
  const std::vector<uint8_t> held(bytes.begin(), bytes.end());
  ArchiveBytesInMemory memory(held);
  constexpr uint32_t kAhead = ArchiveFile::kReadAhead;
  const std::pair<uint32_t, size_t> reads[] = {
      {0, 30},
      {10, 100},
      {kAhead - 10, 30},
      {kAhead + 5, 200},
      {5, 10},
      {2 * kAhead, 400},
      {2 * kAhead + 290, 64},
      {2 * kAhead + 300, 8},
      {9 * kAhead, 8},
      {0, kAhead + 1},
      {2 * kAhead + 200, 50},
      {kAhead + 300, 100},
      {kAhead + 250, 4000},
  };
  // Once the size was asked, a read ahead near the end takes the last bytes
  // of the file: the same bytes all the same.
  for (const bool size_asked : {false, true}) {
    ArchiveFile file(dos());
    ASSERT_EQ(file.Open(path), DosError::None);
    uint32_t size = 0;
    if (size_asked) {
      ASSERT_EQ(file.Size(size), DosError::None);
    }
    for (const auto& [position, size] : reads) {
      std::vector<uint8_t> got(size, 0xEE), want(size, 0xEE);
      size_t got_size = 0, want_size = 0;
      ASSERT_EQ(file.ReadAt(position, got, got_size), DosError::None) << position;
      ASSERT_EQ(memory.ReadAt(position, want, want_size), DosError::None) << position;
      EXPECT_EQ(got_size, want_size) << position << " " << size << " " << size_asked;
      EXPECT_EQ(got, want) << position << " " << size << " " << size_asked;
    }
    file.Close();
  }

  const std::string small = Put("SMALL.ZIP", BuildZip({{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.TXT", "c"}}));
  const size_t reads_before = dos().faults().Count(DosOperation::Read);
  EXPECT_EQ(WalkArchive(small).names, (Names{"A.TXT", "B.TXT", "C.TXT"}));
  EXPECT_EQ(dos().faults().Count(DosOperation::Read) - reads_before, 1u);
  // A ZIP read from its end as the ZIP text reader reads it (its size, its
  // end record, its central directory), then walked from its start: still
  // one read.
  ArchiveFile file(dos());
  ASSERT_EQ(file.Open(small), DosError::None);
  const size_t reads_then = dos().faults().Count(DosOperation::Read);
  uint32_t size = 0;
  ASSERT_EQ(file.Size(size), DosError::None);
  std::vector<uint8_t> tail(std::min<uint32_t>(size, 512)), directory(std::min<uint32_t>(size, 200));
  size_t got = 0;
  ASSERT_EQ(file.ReadAt(size - static_cast<uint32_t>(tail.size()), tail, got), DosError::None);
  ASSERT_EQ(file.ReadAt(size - static_cast<uint32_t>(directory.size()), directory, got), DosError::None);
  ArchiveWalk walk(file);
  EXPECT_EQ(walk.Start(ArchiveKind::Zip, "*.*"), 0);
  EXPECT_EQ(walk.CurrentMemberName(), "A.TXT");
  EXPECT_EQ(dos().faults().Count(DosOperation::Read) - reads_then, 1u);
  file.Close();
}

TEST_F(ArchiveReaderTest, NextAfterAnErrorChangesNothing) {
  ArchiveReader reader(dos());
  int16_t error = 0;
  reader.FindFirstMember("F:\\diz.zip", "*.*", error);
  ASSERT_EQ(error, 0);
  error = 5;
  reader.FindNextMember(error);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(reader.CurrentMemberName(), "PROG.EXE");
  reader.CloseArchive();
  EXPECT_EQ(reader.CurrentMemberName(), "");
}

// Positions use all 32 bits: members of more than a gigabyte each (in a
// sparse file) are stepped over to the headers beyond 1 and 2.5 GB.
TEST_F(ArchiveReaderTest, HugeMembersAreSteppedOver) {
  const uint32_t big = 0x50000000;  // 1.25 GB of data per member
  std::string header = BuildZip({{"BIG1.DAT", ""}}).substr(0, 38);
  SetDoubleWord(header, 18, big);
  const std::string host = temp_.Path("c/HUGE.ZIP");
  const int fd = open(host.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  bool written = true;
  off_t at = 0;
  for (char digit : {'1', '2', '3'}) {
    header[33] = digit;
    written = written && pwrite(fd, header.data(), header.size(), at) == static_cast<ssize_t>(header.size());
    at += static_cast<off_t>(header.size()) + big;
  }
  written = written && pwrite(fd, "PK\x01\x02", 4, at) == 4;
  close(fd);
  if (!written) GTEST_SKIP() << "no sparse file of 3.75 GB here";
  EXPECT_EQ(WalkArchive("C:\\HUGE.ZIP").names, (Names{"BIG1.DAT", "BIG2.DAT", "BIG3.DAT"}));
}

}  // namespace
}  // namespace vorlane::testing
