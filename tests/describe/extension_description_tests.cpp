#include "describe/extension_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "describe/extension_table.h"
#include "describe_test.h"

namespace vorlane::testing {
namespace {

using namespace std::string_literals;

class ExtensionDescriptionTest : public DescribeTest {
 protected:
  // The row's text, or what the sources before the table gave.
  std::string Describe(std::string_view path, std::string handed_in = std::string(kDefault)) {
    return ExtensionDescription(path).value_or(std::move(handed_in));
  }
};

TEST_F(ExtensionDescriptionTest, PathsAndTheirDescriptions) {
  const std::string handed_in = "From the archive"s;
  const struct {
    const char* path;
    std::string description;
  } cases[] = {
      {"C:\\FILES\\NOTES.TXT", "Normal ASCII text file."s},  // a path test, no extension test
      {"C:\\FILES\\PHOTO.JPG", "JPeg picture"s},             // row 346 after row 2
      {"C:\\FILES\\SOUND.WAV", "Windows Wave SoundFile"s},
      {"C:\\FILES\\VOICE.VOC", "SoundBlaster SoundFile"s},
      {"C:\\FILES\\IMAGE.BMP", "Windows Bitmap image"s},
      {"C:\\FILES\\ALBUM.PCD", "Kodak Photo CD image"s},
      {"C:\\FILES\\MAIN.C", "C language source"s},
      {"C:\\FILES\\DATA.Z", "compressed file (Unix)"s},
      {"C:\\FILES\\SONG.AU", "Sun/NeXT/DEC Audio file"s},
      {"C:\\FILES\\OLD.MAR", "Macro assembly language source  (VAX VMS"s},  // 41 cut to 40
      {"C:\\FILES\\MODEM.VOX", "Dialogic adpcm file "s},
      {"C:\\FILES\\PROG.XRF", "Cross-Reference file (various compilers)"s},
      {"C:\\FILES\\PROG.COM", "Executable file"s},
      {"C:\\FILES\\PROG.EXE", "Executable file"s},
      {"C:\\FILES\\BOOK.DOC", "Text Document"s},
      {"C:\\FILES\\PICTURE.GIF", handed_in},  // no row: what came in stays
      {"C:\\FILES\\ARCHIVE.ZIP", handed_in},
      {"C:\\FILES\\read.me", handed_in},                   // lower case matches no key
      {"C:\\FILES\\UPLOAD", handed_in},                    // no ".": "C:\" is no key
      {"C:\\FBB.V7\\X.DOC", handed_in},                    // the first "." decides: "V7\"
      {"C:\\OLD.TXT\\A.ZIP", "Normal ASCII text file."s},  // a path test anywhere in the path
      {"C:\\FILES\\A.C  ", "C language source"s},          // blanks trimmed
      {"C:\\FILES\\A. C", "C language source"s},
      {"C:\\FILES\\A.CPPX", "C++ language source"s},  // three characters at most
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.path, handed_in), c.description) << c.path;
  }
}

TEST_F(ExtensionDescriptionTest, TableRowsInTheirOrder) {
  ASSERT_EQ(ExtensionTable.size(), 351u);
  // Rows whose place and text are fixed, numbered from 1.
  const struct {
    size_t row;
    const char* key;
    std::string text;
  } fixed[] = {
      {1, ".BMP", "Windows Bitmap image\0"s},
      {2, ".JPG", "A nice looking JPG image\0"s},
      {3, ".WAV", "Windows Wave SoundFile.\0"s},
      {4, ".VOC", "Sound Blaster Voice File.\0"s},
      {5, ".TXT", "Normal ASCII text file.\0"s},
      {6, ".PCD", "Kodak Photo CD image.\0"s},
      {7, "A86", "Assembler source"},
      {8, "ADA", "ADA language source"},
      {9, "ADD", "ADD-in menu (Lotus Manuscript)"},
      {26, "AU", "Sun/NeXT/DEC Audio file"},
      {29, "AVI", "Movie clip"},
      {37, "BGI", "Borland Garphic Interface"},
      {41, "C", "C language source"},
      {53, "COM", "Executable file"},
      {56, "CRT", "Internet Security Certificate"},
      {66, "DER", "Internet Security Certificate"},
      {67, "DEW", "Machintosh SoundCap recorded inst."},
      {68, "DIC", "Text Document"},
      {69, "DOC", "Text Document"},
      {91, "EXC", "Text Document"},
      {89, "ENC", "Movie Clip"},
      {150, "M1V", "Movie Clip"},
      {165, "MOV", "Movie Clip"},
      {169, "MPE", "Movie Clip"},
      {170, "MPG", "Movie Clip"},
      {223, "QT", "Movie Clip"},
      {97, "FON", "Font file"},
      {98, "FNT", "Font file"},
      {99, "FLC", "Movie file"},
      {100, "FLI", "Movie file"},
      {112, "H", "C language Header include file"},
      {125, "IN", "Input"},
      {129, "INP", "Input"},
      {127, "INF", "Setup Information or 7+ Info-file"},
      {131, "INS", "Ensoniq EPS family intrument file"},
      {137, "L2", "MPEG audio file"},
      {138, "L3", "MPEG audio file"},
      {166, "MP2", "MPEG audio file"},
      {167, "MP3", "MPEG audio file"},
      {142, "LIS", "Listing"},
      {147, "LST", "Listing"},
      {148, "LTG", "Listing"},
      {151, "M3U", "museArc playlist file"},
      {203, "PLS", "museArc playlist file"},
      {155, "MAR", "Macro assembly language source  (VAX VMS)"},
      {163, "MNF", "Studio 4.0"},
      {260, "SNG", "Studio 4.0"},
      {168, "MPA", "Media Clip"},
      {171, "MPV", "Media Clip"},
      {180, "O01", "Typhoon vOice file"},
      {197, "PFM", "Pagemaker-related"},
      {212, "PSP", "Pagemaker-related"},
      {201, "PIF", "PIFEX"},
      {224, "RA", "RealAudio File"},
      {225, "RAM", "RealAudio File"},
      {273, "TAB", "Table"},
      {277, "TBL", "Table"},
      {274, "TAR", "Tape Archive (Unix)"},
      {319, "VOX", "Dialogic adpcm file "},
      {321, "WK1", "Worksheet 123"},
      {334, "XLB", "Microsoft Excel table"},
      {339, "XLS", "Microsoft Excel table"},
      {341, "XRF", "Cross-Reference file (various compilers)"},
      {342, "Z", "compressed file (Unix)"},
      {343, "Z80", "Z80 assembly source (CP/M)"},
      {344, "BMP", "Windows Bitmap image"},
      {345, "PCX", "PCX picture"},
      {346, "JPG", "JPeg picture"},
      {347, "WAV", "Windows Wave SoundFile"},
      {348, "VOC", "SoundBlaster SoundFile"},
      {349, "PCD", "Kodak Photo CD image"},
      {350, "EXE", "Executable file"},
      {351, "COM", "Executable file"},
  };
  for (const auto& f : fixed) {
    const ExtensionRow& row = ExtensionTable[f.row - 1];
    EXPECT_EQ(row.key, f.key) << "row " << f.row;
    EXPECT_EQ(row.text, f.text) << "row " << f.row;
    EXPECT_EQ(row.kind, f.row <= 6 ? TestKind::PathTest : TestKind::ExtensionTest) << "row " << f.row;
  }

  // The texts left to us: one short phrase each, never a key the archive or
  // GIF sources handle, 344 distinct keys with COM twice.
  std::set<std::string_view> keys;
  size_t short_keys = 0;
  for (size_t i = 6; i < ExtensionTable.size(); ++i) {
    const ExtensionRow& row = ExtensionTable[i];
    EXPECT_GE(row.key.size(), 1u);
    EXPECT_LE(row.key.size(), 3u);
    EXPECT_FALSE(row.text.empty()) << row.key;
    EXPECT_EQ(row.text.find('\0'), std::string_view::npos) << row.key;
    EXPECT_LE(row.text.size(), row.key == "MAR" ? 41u : 40u) << row.key;
    for (std::string_view taken : {"GIF", "ARJ", "ZIP", "ARC", "LZH", "PAK", "ZOO"}) EXPECT_NE(row.key, taken);
    keys.insert(row.key);
    if (row.key.size() < 3) ++short_keys;
  }
  EXPECT_EQ(keys.size(), 344u);
  EXPECT_EQ(short_keys, 36u);
}

// Looked up rather than compared row by row, every path gets the text of
// the last row that matches it, as testing every row in turn gives: the
// path rows stand first, so any extension row that matches comes later.
TEST_F(ExtensionDescriptionTest, EveryPathGetsTheLastRowThatMatchesIt) {
  bool extension_rows_began = false;
  for (const ExtensionRow& row : ExtensionTable) {
    if (row.kind == TestKind::ExtensionTest) extension_rows_began = true;
    EXPECT_FALSE(row.kind == TestKind::PathTest && extension_rows_began) << row.key << ": a path row among the rest";
  }
  std::vector<std::string> paths = {"C:\\NONE", "C:\\A.QQQ", "C:\\FBB.V7\\X.DOC", "C:\\A.", " ", ""};
  for (const ExtensionRow& row : ExtensionTable) {
    const std::string key(row.key);
    if (row.kind == TestKind::PathTest) {
      paths.push_back("C:\\X" + key);              // the path row alone
      paths.push_back("C:\\X" + key + "\\Y.ZIP");  // and an extension row after it
      paths.push_back("C:\\X" + key + "\\Y.QQQ");  // and no extension row
      paths.push_back("C:\\X" + key + "\\Y" + key + "." + key.substr(1));
    } else {
      paths.push_back("C:\\FILES\\F." + key);
      paths.push_back("C:\\FILES\\F.TXT." + key);  // the first dot decides the extension
      paths.push_back("C:\\FILES.BMP\\F." + key);
    }
  }
  for (const std::string& path : paths) {
    const std::string extension = TableExtension(path);
    std::optional<std::string> expected;
    for (const ExtensionRow& row : ExtensionTable) {
      const bool matches =
          row.kind == TestKind::PathTest ? path.find(row.key) != std::string::npos : extension == row.key;
      if (matches) expected = std::string(row.text.substr(0, row.text.find('\0')));
    }
    if (expected && expected->size() > 40) expected->resize(40);
    EXPECT_EQ(ExtensionDescription(path), expected) << path;
  }
}

TEST(TableExtensionTest, FromTheFirstDot) {
  EXPECT_EQ(TableExtension("C:\\FILES\\A.TXT"), "TXT");
  EXPECT_EQ(TableExtension("C:\\FBB.V7\\X.DOC"), "V7\\");
  EXPECT_EQ(TableExtension("C:\\UPLOAD"), "C:\\");
  EXPECT_EQ(TableExtension("C:\\A."), "");
  EXPECT_EQ(TableExtension("A. B "), "B");
  EXPECT_EQ(TableExtension(""), "");
}

}  // namespace
}  // namespace vorlane::testing
