// Whole runs on a download area as it looks today, made by the real packers
// in the test: ZIPs with a FILE_ID.DIZ (the second member, in lower case,
// written to a pipe, with ANSI colours and a SAUCE record), RAR (made byte
// by byte: Debian has no RAR packer), 7Z, TAR with gzip, bzip2 and xz, LZH,
// and 7plus parts (byte by byte from the header line's layout: Debian has
// no 7plus). With the settings on, the list is compared with one written by
// hand from the files' contents; with them off, the same area is described
// as ever. Then the labels a first run made are improved by a later one,
// and the labels a person wrote are not. libarchive is loaded only by a run
// that hands it an archive; where it cannot be loaded, its files are
// described as without it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "describe/libarchive_library.h"
#include "filelist/new_label.h"
#include "labels/label_record.h"
#include "support/installation.h"

namespace vorlane {
namespace {

using testing::ExpectedList;
using testing::Installation;
using testing::LabelsOf;
using testing::LabelSpec;
using testing::MaskList;
using namespace std::string_literals;

constexpr std::string_view kSettingsOn =
    "ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\nImproveLabels = Y\r\n";

// The list with what the packers decide masked: the sizes of the files
// (and so the byte totals), and the list's own line. Names, dates and
// descriptions stay.
std::string Masked(const std::string& list) {
  std::string masked = std::regex_replace(MaskList(list), std::regex(" ALLFILES\\.TXT +[0-9<>a-z]+ [0-9a-z<> -]{10} "),
                                          " ALLFILES.TXT <own> ");
  masked = std::regex_replace(masked, std::regex("(\n.{13}) *[0-9]+ ([0-9]{2}-[0-9]{2}-[0-9]{4} )"), "$1 <size> $2");
  masked = std::regex_replace(masked, std::regex("\n  [0-9,]+ Bytes in "), "\n  <bytes> Bytes in ");
  return std::regex_replace(masked, std::regex("Bytes      : [0-9,]+"), "Bytes      : <bytes>");
}

// Runs a shell command in a folder of the installation; fails the test when
// it fails.
void Pack(const Installation& bbs, std::string_view folder, const std::string& command) {
  const std::string line = "cd '" + bbs.Host(folder) + "' && (" + command + ") >/dev/null 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/describe/fixtures/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A 7plus part: its header line, two code lines and the foot line.
std::string SevenPlusPart(int part, int parts, std::string_view name, int size) {
  char header[80];
  std::snprintf(header, sizeof header, " go_7+. %03d of %03d %-12s %07d 0D80 036 (7PLUS v2.2) ", part, parts,
                std::string(name).c_str(), size);
  return header +
         "\xB0\xB1\xB2*\xA4"
         "FH\r\n"s +
         std::string(62, '/') + "\r\n" + std::string(62, 'k') + "\r\n stop_7+. (PROG.EXE/EX)\r\n";
}

// The sample area: every file made here, members with fixed dates, the
// archives' own dates fixed after packing.
void MakeArea(const Installation& bbs) {
  const std::string yapp = "c/FBB/YAPP";
  bbs.Folder(yapp + "/SRC");
  bbs.File(yapp + "/SRC/PROG.EXE", std::string(4000, 'p'));
  bbs.File(yapp + "/SRC/README.TXT", "Read me first.\r\n");
  bbs.File(yapp + "/SRC/FILE_ID.DIZ", "ADVENT 1.0 - a text adventure\r\nfor DOS, with maps\r\n");
  bbs.File(yapp + "/SRC/file_id.diz", "\r\n\r\nlowtool v3 (lower-case DIZ)\r\n");
  bbs.File(yapp + "/SRC/ANSI/FILE_ID.DIZ",
           "\x1b[1;33m\xDB\xDB COLOUR KIT \xDB\xDB\x1b[0m\r\n\x1b[36m  ANSI art in a DIZ,\r\n  and a SAUCE "
           "record\x1b[0m\r\n\x1a"s +
               "SAUCE00" + std::string(121, ' '));
  bbs.File(yapp + "/SRC/STREAM/FILE_ID.DIZ", "PIPED 2.0 - zipped through a pipe\r\n");
  bbs.File(yapp + "/SRC/GAME/FILE_ID.DIZ", "SPACEGAME 7Z - shoot the stars, a long line cut at a word\r\n");
  bbs.File(yapp + "/SRC/TGZ/FILE_ID.DIZ", "TARBALL 1.2 - sources for Linux\r\n");
  bbs.File(yapp + "/SRC/TXZ/FILE_ID.DIZ", "XZTOOL - packed with xz\r\n");
  bbs.File(yapp + "/SRC/LONG/FILE_ID.DIZ", "LONGNAME 0.9 - a .tar.gz\r\n");
  Pack(bbs, yapp + "/SRC", "touch -d '2024-01-02 03:04' PROG.EXE README.TXT FILE_ID.DIZ file_id.diz */FILE_ID.DIZ");

  const std::string src = "cd SRC && ";
  Pack(bbs, yapp, src + "zip -q -X ../ADVENT.ZIP PROG.EXE FILE_ID.DIZ");
  Pack(bbs, yapp, src + "zip -q -X ../LOWER.ZIP PROG.EXE README.TXT file_id.diz");
  Pack(bbs, yapp, src + "cd STREAM && zip -q -X - ../PROG.EXE FILE_ID.DIZ | cat > ../../STREAM.ZIP");
  Pack(bbs, yapp, src + "cd ANSI && zip -q -X ../../ANSI.ZIP ../PROG.EXE FILE_ID.DIZ");
  Pack(bbs, yapp, src + "zip -q -X ../NODIZ.ZIP PROG.EXE README.TXT");
  Pack(bbs, yapp, src + "cd GAME && 7z a -bd ../../GAME.7Z ../PROG.EXE FILE_ID.DIZ");
  Pack(bbs, yapp, src + "cd TGZ && tar cf - -C .. PROG.EXE -C TGZ FILE_ID.DIZ | gzip -n > ../../SOURCES.TGZ");
  Pack(bbs, yapp, src + "tar cjf ../DOCS.TBZ PROG.EXE README.TXT");
  Pack(bbs, yapp, src + "cd TXZ && tar cJf ../../XZTOOL.TXZ FILE_ID.DIZ");
  Pack(bbs, yapp, src + "tar cf ../PLAIN.TAR PROG.EXE");
  Pack(bbs, yapp, src + "cd LONG && tar czf ../../longname-0.9.tar.gz FILE_ID.DIZ");
  bbs.File(yapp + "/TOOLS.RAR", Fixture("diz.rar"));
  bbs.File(yapp + "/OLDTOOL.LZH", Fixture("level1.lzh"));
  bbs.File(yapp + "/PROG.P01", SevenPlusPart(1, 2, "PROG.EXE", 22117));
  bbs.File(yapp + "/PROG.P02", SevenPlusPart(2, 2, "PROG.EXE", 22117));
  bbs.File(yapp + "/SMALL.7PL", SevenPlusPart(1, 1, "SMALL.COM", 812));
  bbs.File(yapp + "/PROG.ERR", " go_text. PROG.ERR\r\n7PLUS error report: PROG.EXE 0022117 036\r\n stop_text.\r\n");
  bbs.File(yapp + "/PROG.COR", " go_text. PROG.COR\r\n stop_text.\r\n");
  bbs.File(yapp + "/NOTES.P01", "Not a 7plus file at all\r\n");
  Pack(bbs, yapp, "rm -r SRC && touch -d '1997-07-15 12:00 UTC' * ");
}

void ConfigWithSettings(const Installation& bbs, std::string_view settings) {
  bbs.Config("C:\\FBB\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  std::ofstream(bbs.Host("c/FBB/VORLANE.CFG"), std::ios::app) << settings;
}

void MakeInstallation(const Installation& bbs) {
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\", "PA3SYS");
  bbs.File("c/FBB/FOOTER.TXT", "73 de PA3SYS\r\n");
  // The label file needs four labels that stay: four old files, labelled.
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\OLD\\A.TXT", "Old file a"},
                              {"A:\\OLD\\B.TXT", "Old file b"},
                              {"A:\\OLD\\C.TXT", "Old file c"},
                              {"A:\\OLD\\D.TXT", "Old file d"}});
  for (const char* name : {"A", "B", "C", "D"}) bbs.File("c/FBB/YAPP/OLD/" + std::string(name) + ".TXT", "old\r\n");
  MakeArea(bbs);
}

std::map<std::string, std::string> TextsByPath(const std::string& label_bytes) {
  std::map<std::string, std::string> texts;
  for (const LabelSpec& label : LabelsOf(label_bytes)) texts[label.path] = label.text;
  return texts;
}

TEST(DescriptionsEndToEnd, TodaysAreaWithTheSettingsOn) {
  Installation bbs;
  MakeInstallation(bbs);
  ConfigWithSettings(bbs, kSettingsOn);
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Masked(bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT")), Masked(ExpectedList("descriptions")));
  // The new labels hold what the list shows.
  const auto texts = TextsByPath(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"));
  EXPECT_EQ(texts.at("A:\\ADVENT.ZIP"), "ADVENT 1.0 - a text adventure for DOS,");
  EXPECT_EQ(texts.at("A:\\PROG.P01"), "7plus part 1/2 of PROG.EXE, 22117 bytes");
}

TEST(DescriptionsEndToEnd, TheSameAreaWithTheSettingsOffIsDescribedAsEver) {
  Installation bbs;
  MakeInstallation(bbs);
  ConfigWithSettings(bbs, "");
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Masked(bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT")), Masked(ExpectedList("descriptions_off")));
}

// A label record as FBB's file holds it, with the Creator and stamp given.
std::string Record(std::string_view path, std::string_view text, std::string_view creator, uint32_t created,
                   int32_t number) {
  LabelRecord record;
  SetFieldText(record.Path, path);
  CopyIntoField(record.LabelText, std::string(text) + '\0');
  CopyIntoField(record.Creator, creator);
  record.Created = created;
  record.Number = number;
  const auto bytes = record.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST(DescriptionsEndToEnd, OwnLabelsAreImprovedAndNoOtherLabel) {
  Installation bbs;
  MakeInstallation(bbs);
  const std::string own(kOwnCreator);
  constexpr uint32_t kMinuteStamp = 868961700;  // 15 July 1997 10:15
  // Sorted by path, as a run leaves them. The first run of the program
  // would have written the first four; a person changed or wrote the rest.
  const std::string labels = Record("A:\\ADVENT.ZIP", "Archive contains FILE_ID.DIZ.", own, kMinuteStamp, 1) +
                             Record("A:\\ANSI.ZIP", "Sysop's own words", own, kMinuteStamp, 2) +
                             Record("A:\\GAME.7Z", "No description", "PA3SYS \0"s, kMinuteStamp, 7) +
                             Record("A:\\LOWER.ZIP", "This archive includes README.TXT.", own, kMinuteStamp + 17, 8) +
                             Record("A:\\PROG.P01", "No description", own, kMinuteStamp, 9) +
                             Record("A:\\STREAM.ZIP", "No description", own, kMinuteStamp, 10) +
                             Record("A:\\TOOLS.RAR", "No description", own, kMinuteStamp, 11) +
                             Record("A:\\OLD\\A.TXT", "Old file a", own, kMinuteStamp, 11);
  bbs.dir().WriteFile("c/FBB/SYSTEM/YAPPLBL.DAT", labels);

  // Without the setting nothing is improved.
  ConfigWithSettings(bbs, "ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\n");
  ASSERT_EQ(bbs.Run().exit_code, 0);
  auto texts = TextsByPath(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"));
  EXPECT_EQ(texts.at("A:\\ADVENT.ZIP"), "Archive contains FILE_ID.DIZ.");
  EXPECT_EQ(texts.at("A:\\TOOLS.RAR"), "No description");

  ConfigWithSettings(bbs, kSettingsOn);
  const auto result = bbs.Run({"--verbose"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // --verbose says which were rewritten, and the run log counts them.
  EXPECT_NE(result.out.find("\n  ADVENT.ZIP: labelled, improved\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n  ANSI.ZIP: labelled\n"), std::string::npos) << result.out;
  const std::string run_log = bbs.dir().ReadFile("VORLANE.RUN");
  EXPECT_NE(run_log.substr(run_log.rfind('\n', run_log.size() - 2)).find(" improved=4 "), std::string::npos) << run_log;
  texts = TextsByPath(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"));
  // The program's own, unchanged: improved.
  EXPECT_EQ(texts.at("A:\\ADVENT.ZIP"), "ADVENT 1.0 - a text adventure for DOS,");
  EXPECT_EQ(texts.at("A:\\PROG.P01"), "7plus part 1/2 of PROG.EXE, 22117 bytes");
  EXPECT_EQ(texts.at("A:\\TOOLS.RAR"), "RARTOOL 2.1 - a RAR fixture built byte");
  // A lower-case DIZ made it "No description" before: improved too.
  EXPECT_EQ(texts.at("A:\\STREAM.ZIP"), "PIPED 2.0 - zipped through a pipe");
  // Not touched: a person's text, a person's Creator, a stamp to the second.
  EXPECT_EQ(texts.at("A:\\ANSI.ZIP"), "Sysop's own words");
  EXPECT_EQ(texts.at("A:\\GAME.7Z"), "No description");
  EXPECT_EQ(texts.at("A:\\LOWER.ZIP"), "This archive includes README.TXT.");
  const std::string list = bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT");
  EXPECT_NE(list.find("   ADVENT.ZIP "), std::string::npos);
  EXPECT_NE(list.find("ADVENT 1.0 - a text adventure for DOS,\r\n"), std::string::npos);
  EXPECT_NE(list.find("Sysop's own words\r\n"), std::string::npos);
  // Every record keeps its Creator and its stamp.
  const std::string after = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  const auto creators_and_stamps = [](const std::string& bytes) {
    std::map<std::string, std::string> out;
    for (size_t at = 0; at + kLabelRecordSize <= bytes.size(); at += kLabelRecordSize) {
      out[bytes.substr(at, bytes.find('\0', at) - at)] = bytes.substr(at + 120, 8) + bytes.substr(at + 132, 4);
    }
    return out;
  };
  for (const auto& [path, fields] : creators_and_stamps(labels)) {
    EXPECT_EQ(creators_and_stamps(after)[path], fields) << path;
  }
  // A third run finds nothing more to improve: the improved labels are no
  // classic description any more.
  ASSERT_EQ(bbs.Run().exit_code, 0);
  EXPECT_EQ(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"), after);
}

// The libraries a run mapped, in the dynamic loader's own words
// (LD_DEBUG=files, into files of their own: the run's standard error stays
// the run's).
std::string LibrariesOfARun(const Installation& bbs) {
  const std::string prefix = bbs.Host("loader");
  const auto result = bbs.Run({}, VORLANE_BINARY, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", prefix}});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string said;
  for (const auto& entry : std::filesystem::directory_iterator(bbs.dir().path())) {
    if (!entry.path().filename().string().starts_with("loader.")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    said += text.str();
    std::filesystem::remove(entry.path());
  }
  return said;
}

TEST(DescriptionsEndToEnd, LibArchiveIsLoadedOnlyByARunThatHandsItAnArchive) {
  struct Case {
    std::string_view settings;
    bool loaded;
  };
  Installation bbs;
  MakeInstallation(bbs);
  for (const Case& c :
       {Case{"", false}, Case{"SevenPlus = Y\r\nImproveLabels = Y\r\n", false}, Case{kSettingsOn, true}}) {
    ConfigWithSettings(bbs, c.settings);
    const std::string libraries = LibrariesOfARun(bbs);
    // The loader spoke: the program's own zlib is in its words.
    EXPECT_NE(libraries.find("file=libz.so.1"), std::string::npos) << c.settings;
    // A build with libarchive linked in never loads the shared library.
    EXPECT_EQ(libraries.find("libarchive") != std::string::npos, c.loaded && !kLibArchiveLinked) << c.settings;
  }
  // Nor is the program linked with the shared library.
  FILE* ldd = popen(("ldd '" + std::string(VORLANE_BINARY) + "'").c_str(), "r");
  ASSERT_NE(ldd, nullptr);
  std::string needed;
  for (char buffer[256]; std::fgets(buffer, sizeof buffer, ldd) != nullptr;) needed += buffer;
  EXPECT_EQ(pclose(ldd), 0);
  EXPECT_NE(needed.find("libc.so.6"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libarchive"), std::string::npos) << needed;
}

// The lines of a list, each with its end.
std::vector<std::string> Lines(const std::string& list) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find('\n', at), list.size() - 1) + 1;
    lines.push_back(list.substr(at, end - at));
    at = end;
  }
  return lines;
}

TEST(DescriptionsEndToEnd, WithoutLibArchiveItsFilesAreDescribedAsWithoutTheSettings) {
  Installation bbs;
  MakeInstallation(bbs);
  ConfigWithSettings(bbs, kSettingsOn);
  // A broken install: files of the library's names that are no library,
  // found first on the loader's path.
  bbs.File("nolib/libarchive.so.13", "");
  bbs.File("nolib/libarchive.so", "");
  const std::vector<std::pair<std::string, std::string>> without = {{"LD_LIBRARY_PATH", bbs.Host("nolib")}};
  const auto result = bbs.Run({"DEBUG"}, VORLANE_BINARY, without);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");

  if (kLibArchiveLinked) {
    // A build with libarchive linked in never looks at the shared library.
    EXPECT_EQ(Masked(bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT")), Masked(ExpectedList("descriptions")));
    EXPECT_EQ(bbs.dir().ReadFile("VORLANE.LOG").find("libarchive"), std::string::npos);
    EXPECT_EQ(bbs.Run({"--check"}, VORLANE_BINARY, without).out.find("libarchive"), std::string::npos);
    return;
  }
  // The list with the settings on, but for the files libarchive reads:
  // those as with the settings off (the LZH without its DIZ).
  std::vector<std::string> expected = Lines(ExpectedList("descriptions"));
  const std::vector<std::string> off = Lines(ExpectedList("descriptions_off"));
  ASSERT_EQ(expected.size(), off.size());
  size_t replaced = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    for (std::string_view name : {" DOCS.TBZ ", " GAME.7Z ", " LON~3QOK.GZ ", " OLDTOOL.LZH ", " PLAIN.TAR ",
                                  " SOURCES.TGZ ", " TOOLS.RAR ", " XZTOOL.TXZ "}) {
      if (expected[i].find(name) != std::string::npos) {
        ASSERT_NE(off[i].find(name), std::string::npos);
        expected[i] = off[i];
        ++replaced;
      }
    }
  }
  EXPECT_EQ(replaced, 8u);
  std::string expected_list;
  for (const std::string& line : expected) expected_list += line;
  EXPECT_EQ(Masked(bbs.dir().ReadFile("c/FBB/YAPP/ALLFILES.TXT")), Masked(expected_list));

  // Said once in the debug log, with the loader's reason.
  const std::string log = bbs.dir().ReadFile("VORLANE.LOG");
  const size_t said = log.find("libarchive not available (libarchive cannot be loaded (");
  ASSERT_NE(said, std::string::npos) << log;
  EXPECT_EQ(log.find("libarchive not available", said + 1), std::string::npos) << log;
  EXPECT_NE(log.find("nolib/libarchive.so.13: file too short", said), std::string::npos) << log;

  // --check says it too, among the settings; with the library there it
  // says nothing of it.
  const auto checked = bbs.Run({"--check"}, VORLANE_BINARY, without);
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  // The line after the last setting, before INIT.SRV's lines.
  const size_t settings = checked.out.find("\nSettings:\n");
  const size_t said_at = checked.out.find("\n  libarchive not available (libarchive cannot be loaded (");
  ASSERT_NE(said_at, std::string::npos) << checked.out;
  EXPECT_LT(settings, said_at);
  EXPECT_EQ(checked.out.find('\n', said_at + 1), checked.out.find("\nINIT.SRV: ")) << checked.out;
  EXPECT_NE(checked.out.find("RAR, 7Z, LHA and TAR files are described as with MoreArchives = N"), std::string::npos);
  EXPECT_EQ(bbs.Run({"--check"}).out.find("libarchive"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
