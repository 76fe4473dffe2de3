// RAR, 7Z, LHA and TAR files through libarchive, made by the real packers
// (the RAR fixture byte by byte: fixtures/make-rar.py; the LZH files by
// jlha-utils, committed): their DIZ text and
// their notable members; and archives made to cost, which stop at the caps.

#include "describe/library_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "describe/archive_bytes.h"
#include "describe/library_archive_kinds.h"
#include "packers.h"

namespace vorlane {
namespace {

using namespace std::string_literals;
using testing::Packers;

const std::string kDiz = "PACKED 2.0 - packed by a real packer\r\n";

std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

LibraryArchiveFindings Read(const std::string& bytes, bool want_diz = true) {
  CountedArchiveBytes archive(AsBytes(bytes));
  return ReadLibraryArchive(archive, want_diz);
}

class LibraryArchiveTest : public ::testing::Test {
 protected:
  LibraryArchiveTest() {
    packers.Member("PROG.EXE", std::string(3000, 'p'));
    packers.Member("README.TXT", "Read me\r\n");
    packers.Member("FILE_ID.DIZ", kDiz);
    packers.Member("file_id.diz", kDiz);
    packers.Member("MANUAL.DOC", "The manual\r\n");
  }
  Packers packers;
};

TEST_F(LibraryArchiveTest, ReadsTheDizOfEveryKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.tar", "tar cf a.tar PROG.EXE README.TXT FILE_ID.DIZ"},
      {"a.tgz", "tar czf a.tgz PROG.EXE FILE_ID.DIZ"},
      {"a.tar.gz", "tar cf - PROG.EXE ./FILE_ID.DIZ | gzip > a.tar.gz"},
      {"a.tbz", "tar cjf a.tbz PROG.EXE FILE_ID.DIZ"},
      {"a.txz", "tar cJf a.txz PROG.EXE FILE_ID.DIZ"},
      {"a.7z", "7z a -bd a.7z PROG.EXE README.TXT FILE_ID.DIZ"},
      {"b.7z", "7z a -bd b.7z PROG.EXE file_id.diz"},
  };
  for (const auto& [name, command] : cases) {
    packers.Pack(command);
    const LibraryArchiveFindings findings = Read(packers.Bytes(name));
    EXPECT_TRUE(findings.readable) << name;
    EXPECT_EQ(findings.diz, kDiz) << name;
  }
}

std::string Fixture(const std::string& name) {
  std::ifstream in(VORLANE_SOURCE_DIR "/tests/describe/fixtures/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Debian's lhasa only unpacks: the LZH files are the committed ones, made
// by jlha-utils (fixtures/README.md).
// The kinds handed to libarchive, by an 8.3 name's extension as DOS shows it,
// and the families a message names them by.
TEST(LibraryArchiveKinds, ExtensionsAndFamilies) {
  const struct {
    std::string_view extension;
    bool read;
  } cases[] = {{"RAR", true},  {"7Z", true},   {"LHA", true}, {"TAR", true},    {"TGZ", true},
               {"TB2", true},  {"GZ", true},   {"XZ", true},  {"ZIP", false},   {"LZH", false},
               {"ARJ", false}, {"rar", false}, {"", false},   {"TAR.GZ", false}};
  for (const auto& c : cases) EXPECT_EQ(IsLibraryArchiveExtension(c.extension), c.read) << c.extension;
  EXPECT_EQ(LibraryArchiveFamilies(), "RAR, 7Z, LHA and TAR");
  for (const LibraryArchiveKind& kind : LibraryArchiveKinds()) {
    EXPECT_EQ(kind.holds_a_tar, kind.extension == "GZ" || kind.extension == "BZ2" || kind.extension == "XZ");
  }
}

TEST(LibraryArchive, ReadsTheDizOfTheCommittedLzhFiles) {
  for (const char* name : {"level0.lzh", "level1.lzh", "level2.lzh"}) {
    EXPECT_EQ(Read(Fixture(name)).diz, "A small test archive\r\n") << name;
  }
}

TEST(LibraryArchive, ReadsTheRarMadeByteByByte) {
  const LibraryArchiveFindings findings = Read(Fixture("diz.rar"));
  EXPECT_TRUE(findings.readable);
  EXPECT_EQ(findings.diz, "RARTOOL 2.1 - a RAR fixture\r\nbuilt byte by byte\r\n");
  EXPECT_EQ(findings.notable, "This archive includes README.TXT."s);
}

TEST_F(LibraryArchiveTest, NamesTheFirstNotableMemberAsTheClassicKindsDo) {
  packers.Pack("tar czf a.tgz PROG.EXE MANUAL.DOC README.TXT FILE_ID.DIZ");
  const LibraryArchiveFindings without_diz = Read(packers.Bytes("a.tgz"), false);
  EXPECT_EQ(without_diz.notable, "The file MANUAL.DOC is included!"s);
  EXPECT_EQ(without_diz.diz, std::nullopt) << "not asked for";
  packers.Pack("tar czf b.tgz PROG.EXE");
  const LibraryArchiveFindings plain = Read(packers.Bytes("b.tgz"));
  EXPECT_TRUE(plain.readable);
  EXPECT_EQ(plain.notable, std::nullopt);
  EXPECT_EQ(plain.diz, std::nullopt);
}

TEST_F(LibraryArchiveTest, WhatIsNoArchiveIsNotReadable) {
  packers.Pack("tar czf a.tgz PROG.EXE FILE_ID.DIZ && gzip -c README.TXT > r.gz");
  const std::string tgz = packers.Bytes("a.tgz");
  for (const std::string& bytes : {"Just a text file\r\n"s, ""s, packers.Bytes("r.gz"), tgz.substr(0, 20)}) {
    const LibraryArchiveFindings findings = Read(bytes);
    EXPECT_EQ(findings.diz, std::nullopt);
    EXPECT_EQ(findings.notable, std::nullopt);
  }
  // A whole archive cut anywhere never gives a wrong text.
  for (size_t length = 0; length < tgz.size(); length += 11) {
    const LibraryArchiveFindings findings = Read(tgz.substr(0, length));
    if (findings.diz) {
      EXPECT_EQ(*findings.diz, kDiz) << length;
    }
  }
}

TEST_F(LibraryArchiveTest, AHugeMemberInFrontOfTheDizIsNotUnpacked) {
  // 4 GB of a sparse file (a few bytes in the tar) and 8 MB of zeros that
  // gzip packs into 8 KB: reaching the DIZ behind either means unpacking it.
  packers.Pack("truncate -s 4G HOLE.BIN && tar cSzf sparse.tgz HOLE.BIN FILE_ID.DIZ && rm HOLE.BIN");
  packers.Pack("head -c 8M /dev/zero > ZEROS.BIN && tar czf zeros.tgz ZEROS.BIN FILE_ID.DIZ && rm ZEROS.BIN");
  for (const char* name : {"sparse.tgz", "zeros.tgz"}) {
    const std::string bytes = packers.Bytes(name);
    CountedArchiveBytes archive(AsBytes(bytes));
    const LibraryArchiveFindings findings = ReadLibraryArchive(archive, true);
    EXPECT_TRUE(findings.readable) << name;
    EXPECT_EQ(findings.diz, std::nullopt) << name;
    EXPECT_LE(archive.bytes, kMostLibraryBytesRead + 64 * 1024) << name;
  }
}

TEST_F(LibraryArchiveTest, ManyMembersStopAtTheCap) {
  // Empty members, more than the cap, and the DIZ last.
  packers.Pack(
      "mkdir -p many && cd many && seq 1 1500 | xargs touch && cp ../FILE_ID.DIZ . && "
      "(seq 1 1500; echo FILE_ID.DIZ) > ../list && tar czf ../many.tgz -T ../list");
  const std::string bytes = packers.Bytes("many.tgz");
  CountedArchiveBytes archive(AsBytes(bytes));
  const LibraryArchiveFindings findings = ReadLibraryArchive(archive, true);
  EXPECT_TRUE(findings.readable);
  EXPECT_EQ(findings.diz, std::nullopt) << "behind the cap of members";
}

// A 7z (made by the real 7z, solid or not) whose DESC.SDI comes first and
// whose FILE_ID.DIZ comes behind eight members: with members of 256 KiB,
// reaching the DIZ means unpacking 2 MiB, and the walk stops once the
// members walked past come to the cap, counted by their sizes; with members
// of 1 KiB it walks to the end and takes the better text.
TEST_F(LibraryArchiveTest, ASevenZipStopsAtTheCapOfBytesUnpacked) {
  const std::string desc = "SOLID 1.0 - the first description\r\n";
  packers.Member("DESC.SDI", desc);
  const struct {
    const char* solid;
    size_t member;
  } cases[] = {{"on", 256 * 1024}, {"on", 1024}, {"off", 256 * 1024}};
  for (const auto& c : cases) {
    const std::string name = std::string("s") + c.solid + std::to_string(c.member) + ".7z";
    packers.Pack("rm -rf E && mkdir E && for i in 1 2 3 4 5 6 7 8; do head -c " + std::to_string(c.member) +
                 " /dev/zero > E/$i.BIN; done && 7z a -bd -ms=" + c.solid + " " + name + " DESC.SDI E FILE_ID.DIZ");
    const std::string bytes = packers.Bytes(name);
    CountedArchiveBytes archive(AsBytes(bytes));
    const LibraryArchiveFindings findings = ReadLibraryArchive(archive, true);
    EXPECT_TRUE(findings.readable) << name;
    if (c.member * 8 <= kMostBytesUnpacked) {
      EXPECT_EQ(findings.diz, kDiz) << name << ": the whole archive walked";
      EXPECT_EQ(findings.walked_past, desc.size() + 8 * c.member) << name << ": the DIZ ends it";
    } else {
      EXPECT_EQ(findings.diz, desc) << name << ": FILE_ID.DIZ lies behind the cap";
      EXPECT_GT(findings.walked_past, kMostBytesUnpacked) << name;
      EXPECT_LE(findings.walked_past, kMostBytesUnpacked + c.member) << name << ": not one member further";
    }
  }
}

}  // namespace
}  // namespace vorlane
