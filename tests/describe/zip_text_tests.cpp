// The FILE_ID.DIZ of a ZIP, found through the central directory and taken
// out with zlib, on archives made by the real zip: where it is not the first
// member, in lower case, in a ZIP written to a pipe, stored or deflated,
// behind a program; and the ones that must give nothing (encrypted, of
// another method, too long, damaged).

#include "describe/zip_text.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "describe/archive_bytes.h"
#include "describe/archive_walk.h"
#include "describe/zip_directory.h"
#include "packers.h"

namespace vorlane {
namespace {

using namespace std::string_literals;
using testing::Packers;

const std::string kDiz = "ADVENT 1.0 - a text adventure\r\nfor DOS and Linux\r\n";

std::optional<std::string> TextOf(const std::string& bytes) {
  ArchiveBytesInMemory archive(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return ZipDescriptionText(archive);
}

class ZipTextTest : public ::testing::Test {
 protected:
  ZipTextTest() {
    packers.Member("ADVENT.EXE", std::string(5000, 'x') + "program");
    packers.Member("FILE_ID.DIZ", kDiz);
    packers.Member("file_id.diz", kDiz);
    packers.Member("DESC.SDI", "The SDI text\r\n");
    packers.Member("README.TXT", "Read me\r\n");
    packers.Member("DOCS/FILE_ID.DIZ", "Not the root's\r\n");
  }
  Packers packers;
};

TEST_F(ZipTextTest, FindsTheDizWhereverItIsAndHoweverItWasWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"second member, deflated", "zip -q -X a.zip ADVENT.EXE FILE_ID.DIZ"},
      {"lower-case name", "zip -q -X a.zip ADVENT.EXE README.TXT file_id.diz"},
      {"stored", "zip -q -X -0 a.zip ADVENT.EXE FILE_ID.DIZ"},
      {"written to a pipe: sizes after the data", "zip -q -X - ADVENT.EXE README.TXT FILE_ID.DIZ | cat > a.zip"},
      {"behind a program stub",
       "zip -q -X b.zip ADVENT.EXE FILE_ID.DIZ && (printf 'MZ'; head -c 3000 /dev/zero; "
       "cat b.zip) > a.zip"},
      {"behind a stub, offsets mended by zip -A",
       "zip -q -X b.zip ADVENT.EXE FILE_ID.DIZ && (printf 'MZ'; head -c 3000 /dev/zero; cat b.zip) > a.zip && "
       "zip -q -A a.zip"},
      {"one in a folder first, the root's later", "zip -q -X a.zip DOCS/FILE_ID.DIZ ADVENT.EXE FILE_ID.DIZ"},
      {"a FILE_ID.DIZ wins over a DESC.SDI before it", "zip -q -X a.zip DESC.SDI FILE_ID.DIZ"},
  };
  for (const auto& [what, command] : cases) {
    packers.Pack("rm -f a.zip b.zip; " + std::string(command));
    EXPECT_EQ(TextOf(packers.Bytes("a.zip")), kDiz) << what;
  }
}

TEST_F(ZipTextTest, TakesDescSdiWhenThereIsNoDiz) {
  packers.Pack("zip -q -X a.zip ADVENT.EXE DESC.SDI");
  EXPECT_EQ(TextOf(packers.Bytes("a.zip")), "The SDI text\r\n");
}

TEST_F(ZipTextTest, GivesNothingForWhatCannotBeRead) {
  packers.Member("BIG/FILE_ID.DIZ", std::string(70000, 'w'));
  const std::pair<const char*, const char*> cases[] = {
      {"no description member", "zip -q -X a.zip ADVENT.EXE README.TXT"},
      {"only one in a folder", "zip -q -X a.zip ADVENT.EXE DOCS/FILE_ID.DIZ"},
      {"encrypted", "zip -q -X -P secret a.zip ADVENT.EXE FILE_ID.DIZ"},
      {"more than 64 KB", "cd BIG && zip -q -X ../a.zip FILE_ID.DIZ"},
  };
  for (const auto& [what, command] : cases) {
    packers.Pack("rm -f a.zip; " + std::string(command));
    EXPECT_EQ(TextOf(packers.Bytes("a.zip")), std::nullopt) << what;
  }
}

TEST_F(ZipTextTest, DamagedBytesGiveNothingAndNeverAWrongText) {
  packers.Pack("zip -q -X a.zip ADVENT.EXE FILE_ID.DIZ");
  const std::string whole = packers.Bytes("a.zip");
  const size_t text = whole.find("FILE_ID.DIZ") + 11;  // the local header's name, then the data
  std::string flipped = whole;
  flipped[text + 3] ^= 0x40;
  EXPECT_EQ(TextOf(flipped), std::nullopt) << "a changed byte fails the CRC or the inflate";
  // A method zlib does not know (12, bzip2), in the central directory.
  std::string other_method = whole;
  other_method[whole.rfind("FILE_ID.DIZ") - 46 + 10] = 12;
  EXPECT_EQ(TextOf(other_method), std::nullopt) << "method 12";
  // Cut anywhere: the end record is gone, so the local headers are walked.
  for (size_t length = 0; length < whole.size(); length += 17) {
    const std::optional<std::string> got = TextOf(whole.substr(0, length));
    if (got) {
      EXPECT_EQ(*got, kDiz) << length;
    }
  }
}

TEST_F(ZipTextTest, WalksTheLocalHeadersWhenTheCentralDirectoryIsGone) {
  packers.Pack("zip -q -X a.zip ADVENT.EXE README.TXT FILE_ID.DIZ");
  const std::string whole = packers.Bytes("a.zip");
  EXPECT_EQ(TextOf(whole.substr(0, whole.find("PK\x01\x02"s))), kDiz);
  packers.Pack("rm a.zip; zip -q -X - ADVENT.EXE FILE_ID.DIZ | cat > a.zip");
  const std::string streamed = packers.Bytes("a.zip");
  EXPECT_EQ(TextOf(streamed.substr(0, streamed.find("PK\x01\x02"s))), std::nullopt)
      << "sizes after the data end the walk at the first member";
}

// A central directory of many empty members: the search stops at the cap.
TEST(ZipDirectory, StopsAtTheCapOfEntries) {
  std::string zip;
  std::string directory;
  auto word = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
  };
  const uint32_t members = kMostHeadersWalked + 10;
  for (uint32_t i = 0; i < members; ++i) {
    // Built piece by piece: g++ 12 in Release sees a false overlap in
    // "M" + std::to_string(i).
    std::string name = "M";
    name += std::to_string(i);
    if (i + 1 == members) name = "FILE_ID.DIZ";
    directory += "PK\x01\x02"s + std::string(6, '\0') + word(0, 2) + std::string(4, '\0') + word(0, 4) + word(0, 4) +
                 word(0, 4) + word(static_cast<uint32_t>(name.size()), 2) + word(0, 2) + word(0, 2) +
                 std::string(8, '\0') + word(0, 4) + name;
  }
  zip = directory + "PK\x05\x06"s + std::string(6, '\0') + word(static_cast<uint32_t>(members), 2) +
        word(static_cast<uint32_t>(directory.size()), 4) + word(0, 4) + word(0, 2);
  ArchiveBytesInMemory archive(std::span(reinterpret_cast<const uint8_t*>(zip.data()), zip.size()));
  EXPECT_FALSE(FindZipDescriptionMember(archive).has_value()) << "the DIZ lies beyond the cap";
}

}  // namespace
}  // namespace vorlane
