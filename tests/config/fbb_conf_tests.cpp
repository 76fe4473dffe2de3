/*
 * Checks how fbb.conf text becomes a configuration. FbbConf::Parse splits a text into lines and
 * Find picks the one that counts for a key; the rows of ReaderCases pin this down and run twice,
 * once against FbbConf and once against the installed fbbgetconf, so both readers are held to one
 * table. The later tests pass parsed text on to TakeLinuxFbbConfig, which either gives the
 * folders, drives and calls to use or fails with a message in the error string. Their texts carry
 * all five required keys, callsign, sysop, data, fbbdos and yapp, unless a missing one is the
 * point.
 */
#include "config/fbb_conf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/linux_fbb.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

// What the Linux FBB (and its fbbgetconf) finds for a key in a file: the
// value of the line that counts, and that line; nullptr-like "-" when none.
struct Lookup {
  std::string value;
  int line = 0;
};

// The value is copied into the Lookup, because conf is gone once the function returns.
Lookup Find(const std::string& text, const std::string& key) {
  const FbbConf conf = FbbConf::Parse(text);
  const FbbConfLine* line = conf.Find(key);
  return line == nullptr ? Lookup{"-", 0} : Lookup{line->value, line->line};
}

struct ReaderCase {
  const char* name;
  std::string text;
  std::string key;
  std::string value;  // "-": no line for the key
  // Counts from 1 in the text as written, comments and blank lines included; 0 goes with "-".
  int line;
};

// The Linux FBB's rules, case by case (src/fbb_conf.c: read_fbb_conf and
// find_fbb_conf).
std::vector<ReaderCase> ReaderCases() {
  const std::string long_value(300, 'x');
  // Keys are compared by their first four letters in any case, so "callXYZ" answers to "callsign"
  // while "dat" does not answer to "data". The row with the NUL gives its length, 12, because a
  // string made from the bare literal would stop at the NUL and lose the "x" that must be ignored.
  return {
      {"plain", "data = /var/ax25/fbb\n", "data", "/var/ax25/fbb", 1},
      {"the first four letters of a long key", "callsign = F6FBB.FRA.EU\n", "call", "F6FBB.FRA.EU", 1},
      {"asked by the long name", "call = F6FBB\n", "callsign", "F6FBB", 1},
      {"any fifth letter on", "callXYZ = F6FBB\n", "callsign", "F6FBB", 1},
      {"any case in the file", "DATA = /d\n", "data", "/d", 1},
      {"any case asked", "data = /d\n", "DaTa", "/d", 1},
      {"a shorter key is another key", "dat = /d\n", "data", "-", 0},
      {"a short key matches only itself", "pg = /p\n", "pg", "/p", 1},
      {"the last line wins", "data = /one\n# x\ndata = /two\n", "data", "/two", 3},
      {"the last of several spellings wins", "fbbdos = /a\nFBBD=/b\n", "fbbdos", "/b", 2},
      {"no blanks around =", "yapp=/y\n", "yapp", "/y", 1},
      {"blanks and tabs after =", "yapp =\t  /y\n", "yapp", "/y", 1},
      {"leading blanks before the key", "   \tyapp = /y\n", "yapp", "/y", 1},
      {"trailing blanks stay", "sysop = F6FBB  \n", "sysop", "F6FBB  ", 1},
      {"a carriage return stays", "sysop = F6FBB\r\n", "sysop", "F6FBB\r", 1},
      {"quotes run to the last quote", "city = \"Saint \"Jean\" de Luz\"  x\n", "city", "Saint \"Jean\" de Luz", 1},
      {"quotes keep blanks", "name = \"  Jean \" \n", "name", "  Jean ", 1},
      {"an open quote is dropped alone", "name = \"Jean\n", "name", "Jean", 1},
      {"a quote inside is plain", "name = Jean \"JP\"\n", "name", "Jean \"JP\"", 1},
      {"no = gives an empty value", "test\n", "test", "", 1},
      {"an empty value", "import =\n", "import", "", 1},
      {"the = of the value is plain", "fwdh = a=b\n", "fwdh", "a=b", 1},
      {"a comment", "# data = /d\n", "data", "-", 0},
      {"a comment after blanks", "   # data = /d\n", "data", "-", 0},
      {"# after the value is the value", "data = /d # here\n", "data", "/d # here", 1},
      {"no line end at the end", "data = /d", "data", "/d", 1},
      {"lines are counted with blank ones", "\n\n  \ndata = /d\n", "data", "/d", 4},
      {"a NUL ends the line", std::string("data = /d\0x\n", 12), "data", "/d", 1},
      {"a long line is cut at 255", "name = " + long_value + "\n", "name", std::string(248, 'x'), 1},
      {"its rest is read as a line", "name = " + std::string(248, 'x') + "data = /d\n", "data", "/d", 1},
      {"a missing key", "data = /d\n", "yapp", "-", 0},
  };
}

TEST(FbbConfTest, ReadsKeysAndValuesAsTheLinuxFbb) {
  for (const ReaderCase& c : ReaderCases()) {
    const Lookup found = Find(c.text, c.key);
    EXPECT_EQ(found.value, c.value) << c.name;
    EXPECT_EQ(found.line, c.line) << c.name;
  }
}

constexpr const char* kFbbGetConf = "/usr/sbin/fbbgetconf";

// What the Linux FBB's own fbbgetconf prints for a key of a file: the
// value that counts on its first line (the earlier ones of the key follow).
std::string FbbGetConf(const std::string& file, const std::string& key) {
  // The shell runs this command, so the single quotes keep blanks and the like in the arguments;
  // neither the file name nor the key may hold a single quote itself.
  const std::string command = std::string(kFbbGetConf) + " -f '" + file + "' '" + key + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  // No row expects this text, so a row with a value of its own fails visibly when the command
  // cannot be started.
  if (pipe == nullptr) return "(not run)";
  std::string out;
  char buffer[512];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The exit status is not looked at: the printed text alone decides.
  pclose(pipe);
  // Without a line end find gives npos, and substr then keeps the whole text. A carriage return
  // before the line end stays, as the row "a carriage return stays" needs.
  return out.substr(0, out.find('\n'));
}

// Debian's fbb package (tools/install-deps.sh test) ships fbbgetconf: on the
// same files it finds the same values. Where the file has no line for the
// key it prints the default built into it, the same as for an empty file.
TEST(FbbConfTest, FbbGetConfFindsTheSameValues) {
  if (FILE* probe = std::fopen(kFbbGetConf, "r")) {
    std::fclose(probe);
  } else {
    // GTEST_SKIP returns from the test, so no row runs without the program.
    GTEST_SKIP() << kFbbGetConf << " is not installed (Debian's package fbb)";
  }
  testing::TempDir dir;
  const std::string empty = dir.WriteFile("empty.conf", "");
  int n = 0;
  for (const ReaderCase& c : ReaderCases()) {
    const std::string file = dir.WriteFile("fbb" + std::to_string(++n) + ".conf", c.text);
    // A row with "-" cannot expect "-" here: for "# data = /d" the program must print whatever it
    // prints for "data" on the empty file.
    const std::string expected = c.value == "-" ? FbbGetConf(empty, c.key) : c.value;
    // Just the value is compared, as FbbGetConf returns no line number.
    EXPECT_EQ(FbbGetConf(file, c.key), expected) << c.name;
  }
}

// A file as the Debian package writes it: the mandatory lines, then its
// fbbopt.conf with the folders.
std::string DebianConf() {
  return "#\n# FBB Set-up file\n#\nversion = FBB7.0.11\n"
         "# Callsign of BBS including H-route (full hierarchical information)\n"
         "callsign = f6fbb.fmlr.fra.eu.\nssid = 1\nqraloc = JN03QL\ncity = Toulouse\nname = Jean-Paul\n"
         "sysop = f6fbb\nloca = 0\n#\n# Directory of data files\ndata = /var/ax25/fbb\n"
         "config = /etc/ax25/fbb\nfbbdos = *,*,/var/ax25/fbb/fbbdos,*,*,*,*,*\n"
         "yapp = /var/ax25/fbb/fbbdos/yapp\nimport = /var/ax25/fbb/mail/mail.in\n";
}

TEST(LinuxFbbConfigTest, TakesTheValuesTheLinuxFbbUses) {
  std::string error;
  const auto config = TakeLinuxFbbConfig(FbbConf::Parse(DebianConf()), "/etc/ax25/fbb/fbb.conf", error);
  // ASSERT rather than EXPECT, because the checks below dereference config.
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->conf_folder, "/etc/ax25/fbb");
  // The call is put in capitals and loses its final dot, while the folder names below keep their
  // case.
  EXPECT_EQ(config->callsign.text, "F6FBB.FMLR.FRA.EU");
  EXPECT_EQ(config->callsign.line, 6);
  EXPECT_EQ(config->sysop.text, "F6FBB");
  EXPECT_EQ(config->data.text, "/var/ax25/fbb");
  EXPECT_EQ(config->import.text, "/var/ax25/fbb/mail/mail.in");
  // A "*" leaves its place empty without moving the others, so the third word of fbbdos stays at
  // index 2, drive C:.
  const std::array<std::string, 8> drives = {"", "", "/var/ax25/fbb/fbbdos", "", "", "", "", ""};
  EXPECT_EQ(config->drives, drives);
  EXPECT_EQ(config->yapp_drive, 2);
  // What is left of /var/ax25/fbb/fbbdos/yapp once the drive's folder and the slash after it are
  // taken off.
  EXPECT_EQ(config->yapp_below, "yapp");
}

TEST(LinuxFbbConfigTest, SplitsDrivesAsTheLinuxFbb) {
  struct Case {
    const char* name;
    std::string fbbdos;
    std::array<std::string, 8> drives;
  };
  // In "*, ,\t/c" the "*" takes drive A: and the whole run of comma, blank, comma and tab is one
  // separator, so /c becomes B:. Trailing slashes are cut, but "/" alone stays the root, and a
  // ninth word is dropped without an error.
  const Case cases[] = {
      {"commas", "/a,/b", {"/a", "/b", "", "", "", "", "", ""}},
      {"blanks and tabs", "/a /b\t/c", {"/a", "/b", "/c", "", "", "", "", ""}},
      {"a run of separators is one", "*, ,\t/c", {"", "/c", "", "", "", "", "", ""}},
      {"a word starting with * is none", "*x,/b", {"", "/b", "", "", "", "", "", ""}},
      {"trailing slashes go", "/a//,/", {"/a", "/", "", "", "", "", "", ""}},
      {"only eight", "/1 /2 /3 /4 /5 /6 /7 /8 /9", {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
      {"trailing blanks", "/a,*   ", {"/a", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    std::string error;
    // The YAPP folder below the first drive.
    const std::string first = c.drives[0].empty() ? c.drives[1] : c.drives[0];
    // yapp has to lie on one of the drives or the configuration is refused. Two rows leave A:
    // empty, so their path is built on B: instead.
    const std::string text = "call = X\nsysop = Y\ndata = /d\nyapp = " + first + "/y\nfbbdos = " + c.fbbdos + "\n";
    const auto config = TakeLinuxFbbConfig(FbbConf::Parse(text), "/c/fbb.conf", error);
    ASSERT_TRUE(config) << c.name << ": " << error;
    EXPECT_EQ(config->drives, c.drives) << c.name;
  }
}

TEST(LinuxFbbConfigTest, FindsTheYappFolderOnItsDrive) {
  struct Case {
    const char* name;
    std::string fbbdos, yapp;
    // Index into drives, from 0 for A:.
    int drive;
    // Relative to the drive, with no slash at either end; empty when the YAPP folder is the
    // drive's own folder.
    std::string below;
  };
  // The order of the drives decides, not the closest match: with "/var,/var/fbbdos" drive 0
  // already holds /var/fbbdos/yapp, so the rest is "fbbdos/yapp".
  const Case cases[] = {
      {"below the drive", "*,*,/var/fbbdos", "/var/fbbdos/yapp", 2, "yapp"},
      {"deeper", "/x,/var/fbbdos", "/var/fbbdos/pub/yapp/", 1, "pub/yapp"},
      {"the drive itself", "/y", "/y", 0, ""},
      {"case ignored, as the Linux FBB compares", "/Var/FbbDos", "/var/fbbdos/yapp", 0, "yapp"},
      {"the first drive that holds it", "/var,/var/fbbdos", "/var/fbbdos/yapp", 0, "fbbdos/yapp"},
      {"on the host's root", "/", "/yapp", 0, "yapp"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Here fbbdos comes before yapp, in the test above after it: the order of the two lines must
    // not matter.
    const std::string text = "call = X\nsysop = Y\ndata = /d\nfbbdos = " + c.fbbdos + "\nyapp = " + c.yapp + "\n";
    const auto config = TakeLinuxFbbConfig(FbbConf::Parse(text), "/c/fbb.conf", error);
    ASSERT_TRUE(config) << c.name << ": " << error;
    EXPECT_EQ(config->yapp_drive, c.drive) << c.name;
    EXPECT_EQ(config->yapp_below, c.below) << c.name;
  }
}

TEST(LinuxFbbConfigTest, CallsAsTheLinuxFbbKeepsThem) {
  struct Case {
    std::string callsign, sysop, bbs, sysop_call;
  };
  // One final dot goes, not all: "F6FBB.." becomes "F6FBB.". The parser keeps trailing blanks, so
  // they must be dropped at this stage. The BBS call is cut at 39 characters and the sysop's at 6,
  // which turns F6FBBXYZ into F6FBBX.
  const Case cases[] = {
      {"f6fbb.fra.eu.", "f6fbb", "F6FBB.FRA.EU", "F6FBB"},
      {"F6FBB..", "F6FBB", "F6FBB.", "F6FBB"},
      {"F6FBB.FRA.EU   ", "F6FBBXYZ", "F6FBB.FRA.EU", "F6FBBX"},
      {std::string(45, 'A'), "\"pa3aba \"", std::string(39, 'A'), "PA3ABA"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string text =
        "callsign = " + c.callsign + "\nsysop = " + c.sysop + "\ndata = /d\nfbbdos = /f\nyapp = /f/y\n";
    const auto config = TakeLinuxFbbConfig(FbbConf::Parse(text), "/c/fbb.conf", error);
    ASSERT_TRUE(config) << c.callsign << ": " << error;
    EXPECT_EQ(config->callsign.text, c.bbs);
    EXPECT_EQ(config->sysop.text, c.sysop_call);
  }
}

TEST(LinuxFbbConfigTest, NamesTheFileTheKeyAndTheLine) {
  const std::string good = "callsign = F6FBB\nsysop = F6FBB\ndata = /d\nfbbdos = /f\nyapp = /f/y\n";
  struct Case {
    const char* name;
    std::string text;
    // The beginning of the message; what follows it is left open.
    std::string error;
  };
  // "/ff" begins with the text of the drive "/f" but is another folder, so a match has to end at a
  // slash or at the end of the path. In "*,f" the bad word is the second, hence drive B: in the
  // message.
  const Case cases[] = {
      {"no callsign", "sysop = F6FBB\ndata = /d\nfbbdos = /f\nyapp = /f/y\n", "/c/fbb.conf: no callsign line"},
      {"no data", "callsign = F6FBB\nsysop = F6FBB\nfbbdos = /f\nyapp = /f/y\n", "/c/fbb.conf: no data line"},
      {"no fbbdos", "callsign = F6FBB\nsysop = F6FBB\ndata = /d\nyapp = /f/y\n", "/c/fbb.conf: no fbbdos line"},
      {"no yapp", "callsign = F6FBB\nsysop = F6FBB\ndata = /d\nfbbdos = /f\n", "/c/fbb.conf: no yapp line"},
      {"a commented line is none", "#" + good, "/c/fbb.conf: no callsign line"},
      {"an empty callsign", good + "callsign = \n", "/c/fbb.conf line 6: callsign = : empty"},
      {"a relative data", good + "data = var/fbb\n", "/c/fbb.conf line 6: data = var/fbb: not an absolute path"},
      {"no drive at all", good + "fbbdos = *,*\n", "/c/fbb.conf line 6: fbbdos = *,*: names no folder"},
      {"a relative drive", good + "fbbdos = *,f\n", "/c/fbb.conf line 6: fbbdos = *,f: the folder of drive B: (f)"},
      {"yapp on no drive", good + "yapp = /elsewhere\n", "/c/fbb.conf line 6: yapp = /elsewhere: lies in none"},
      {"yapp beside a drive", good + "yapp = /ff\n", "/c/fbb.conf line 6: yapp = /ff: lies in none"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TakeLinuxFbbConfig(FbbConf::Parse(c.text), "/c/fbb.conf", error)) << c.name;
    EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace vorlane
