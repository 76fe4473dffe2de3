// Drive letters, path resolution and DOS names of host directories.

#include <gtest/gtest.h>

#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::TempDir;

// Sets the modification time of a directory well into the past, so its
// listing is one the cache may trust (a directory changed a moment ago is
// read again at each use).
void AgeDirectory(const std::string& path, time_t seconds = 1'000'000'000) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::vector<std::string> DosNamesOf(PathResolver& resolver, const std::string& dir) {
  std::vector<DosName> entries;
  EXPECT_EQ(resolver.List(dir, entries), DosError::None);
  std::vector<std::string> names;
  for (const DosName& entry : entries) names.push_back(entry.dos_name);
  return names;
}

TEST(DriveMapTest, FromEnvironmentMapsEachSetLetter) {
  TempDir temp;
  setenv("VORLANE_DRIVE_Q", temp.path().c_str(), 1);
  setenv("VORLANE_DRIVE_R", (temp.path() + "/").c_str(), 1);
  unsetenv("VORLANE_DRIVE_S");
  const DriveMap map = DriveMap::FromEnvironment();
  unsetenv("VORLANE_DRIVE_Q");
  unsetenv("VORLANE_DRIVE_R");

  ASSERT_NE(map.Root(17), nullptr);
  EXPECT_EQ(*map.Root(17), temp.path());
  ASSERT_NE(map.Root(18), nullptr);
  EXPECT_EQ(*map.Root(18), temp.path()) << "a trailing slash is dropped";
  EXPECT_EQ(map.Root(19), nullptr);
  EXPECT_EQ(map.Root(0), nullptr);
  EXPECT_EQ(map.Root(27), nullptr);
}

TEST(DriveMapTest, LowerCaseLetterMapsTheSameDrive) {
  DriveMap map;
  map.Map('d', "/srv/d");
  ASSERT_NE(map.Root(4), nullptr);
  EXPECT_EQ(*map.Root(4), "/srv/d");
}

TEST(DriveMapTest, DosPathForHostTakesTheLongestRootAndDosNames) {
  TempDir temp;
  temp.WriteFile("c/fbb/vorlane.exe", "");
  temp.WriteFile("c/fbb/Long Folder Name/x.txt", "");
  temp.WriteFile("c/deep/inner/file.dat", "");
  std::filesystem::create_directory_symlink(temp.Path("c"), temp.Path("link"));
  DriveMap map;
  map.Map('C', temp.Path("link"));  // compared after realpath
  map.Map('D', temp.Path("c/deep"));

  struct Case {
    std::string host;
    std::optional<std::string> dos;
  };
  const Case cases[] = {
      {temp.Path("c/fbb/vorlane.exe"), "C:\\FBB\\VORLANE.EXE"},
      {temp.Path("c/fbb/NEW.LOG"), "C:\\FBB\\NEW.LOG"},  // not there yet
      {temp.Path("c/fbb/Long Folder Name/x.txt"), "C:\\FBB\\LONGFO~1\\X.TXT"},
      {temp.Path("c/deep/inner/file.dat"), "D:\\INNER\\FILE.DAT"},
      {temp.Path("c/deep"), "D:\\"},
      {temp.Path("c"), "C:\\"},
      {temp.Path("c/../link/fbb"), "C:\\FBB"},
      {temp.path(), std::nullopt},
      {"/", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(map.DosPathForHost(c.host), c.dos) << c.host;
}

// One tree used by the path tables below.
class DriveResolveTest : public ::testing::Test {
 protected:
  DriveResolveTest() : resolver_(drives_) {
    temp_.WriteFile("c/PUB/README.TXT", "readme");
    temp_.WriteFile("c/PUB/docs/Manual.txt", "manual");
    temp_.WriteFile("c/LongDirectoryName/file.txt", "long");
    temp_.WriteFile("c/caf\xC3\xA9.txt", "cafe");
    temp_.WriteFile("c/notes.txt", "notes");
    temp_.WriteFile("c/.hidden", "hidden");
    temp_.WriteFile("c/.secret/inside.txt", "secret");
    drives_.Map('C', temp_.Path("c"));
  }

  TempDir temp_;
  DriveMap drives_;
  PathResolver resolver_;
};

TEST_F(DriveResolveTest, ExistingTargets) {
  struct Case {
    std::string dos_path;
    std::string host;  // relative to the temporary directory
    bool is_directory;
  };
  const Case cases[] = {
      {"C:\\PUB\\README.TXT", "c/PUB/README.TXT", false},
      {"c:\\pub\\readme.txt", "c/PUB/README.TXT", false},
      {"C:/PUB/README.TXT", "c/PUB/README.TXT", false},
      {"C:PUB\\README.TXT", "c/PUB/README.TXT", false},
      {"C:\\PUB\\\\README.TXT", "c/PUB/README.TXT", false},
      {"C:\\PUB\\README.TXT.", "c/PUB/README.TXT", false},
      {"C:\\..\\..\\PUB\\README.TXT", "c/PUB/README.TXT", false},
      {"C:\\PUB\\..\\..\\..\\NOTES.TXT", "c/notes.txt", false},
      {"C:\\PUB\\.\\DOCS\\MANUAL.TXT", "c/PUB/docs/Manual.txt", false},
      {"C:\\LONGDI~1\\FILE.TXT", "c/LongDirectoryName/file.txt", false},
      {"C:\\LongDirectoryName\\file.txt", "c/LongDirectoryName/file.txt", false},
      {"C:\\CAF\x90.TXT", "c/caf\xC3\xA9.txt", false},
      {"C:\\caf\x82.txt", "c/caf\xC3\xA9.txt", false},
      {"C:\\PUB", "c/PUB", true},
      {"C:\\PUB\\.", "c/PUB", true},
      {"C:\\PUB\\DOCS\\..", "c/PUB", true},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(resolver_.Resolve(c.dos_path, resolved), DosError::None) << c.dos_path;
    EXPECT_TRUE(resolved.exists) << c.dos_path;
    EXPECT_EQ(resolved.host_path, temp_.Path(c.host)) << c.dos_path;
    EXPECT_EQ(resolved.is_directory, c.is_directory) << c.dos_path;
    EXPECT_EQ(resolved.drive, 3) << c.dos_path;
    EXPECT_FALSE(resolved.is_root) << c.dos_path;
  }
}

TEST_F(DriveResolveTest, NoDrivePathLeavesTheDriveRoot) {
  // Random walks of parent steps, separators and names, including names of
  // what lies beside the drive's directory on the host.
  temp_.WriteFile("outside.txt", "not on the drive");
  const char* parts[] = {"..", ".", "PUB", "pub", "DOCS", "\\", "/", "...", "..\\..", "c", "outside.txt",
                         "OUTSIDE.TXT", "*", "\x1B[2J", "..."};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(parts) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  const std::string root = temp_.Path("c");
  for (int i = 0; i < 2000; ++i) {
    std::string path = "C:";
    for (int n = length(random); n > 0; --n) path += std::string(parts[pick(random)]) + (n % 3 ? "\\" : "/");
    ResolvedPath resolved;
    if (resolver_.Resolve(path, resolved) != DosError::None) continue;
    EXPECT_TRUE(resolved.host_path == root || resolved.host_path.rfind(root + "/", 0) == 0) << path;
    EXPECT_EQ(resolved.host_path.find("outside"), std::string::npos) << path;
  }
}

TEST_F(DriveResolveTest, APathEndsAtItsFirstNul) {
  for (const std::string& path : {std::string("C:\\PUB\\README.TXT\0..\\..", 24),
                                 temp_.Path("c/PUB/README.TXT") + std::string("\0/../x", 7)}) {
    ResolvedPath resolved;
    ASSERT_EQ(resolver_.Resolve(path, resolved), DosError::None);
    EXPECT_EQ(resolved.host_path, temp_.Path("c/PUB/README.TXT"));
  }
}

TEST_F(DriveResolveTest, DriveRootInEveryForm) {
  for (const char* path : {"C:", "C:\\", "c:/", "C:\\.", "C:\\..", "C:\\PUB\\..\\..", "C:."}) {
    ResolvedPath resolved;
    ASSERT_EQ(resolver_.Resolve(path, resolved), DosError::None) << path;
    EXPECT_TRUE(resolved.exists && resolved.is_directory && resolved.is_root) << path;
    EXPECT_EQ(resolved.host_path, temp_.Path("c")) << path;
  }
}

TEST_F(DriveResolveTest, MissingTargetsAndErrors) {
  struct Case {
    std::string dos_path;
    DosError error;
    std::string host;  // the name to create, when the error is None
    bool can_create;
  };
  const Case cases[] = {
      {"C:\\PUB\\MISSING.TXT", DosError::None, "c/PUB/MISSING.TXT", true},
      {"C:\\PUB\\newfile.text", DosError::None, "c/PUB/NEWFILE.TEX", true},
      {"C:\\PUB\\LONGFILENAME", DosError::None, "c/PUB/LONGFILE", true},
      {"C:\\PUB\\neu\x94.txt", DosError::None, "c/PUB/NEU\xC3\x96.TXT", true},  // ö -> Ö
      {"C:\\PUB\\A B.TXT", DosError::None, "", false},
      {"C:\\PUB\\A+B.TXT", DosError::None, "", false},
      {"C:\\PUB\\A.B.C", DosError::None, "", false},
      {"C:\\PUB\\*.TXT", DosError::None, "", false},
      {"C:\\.HIDDEN", DosError::None, "", false},
      {"C:\\.hidden", DosError::None, "", false},
      {"C:\\.secret\\inside.txt", DosError::PathNotFound, "", false},
      {"C:\\MISSING\\X.TXT", DosError::PathNotFound, "", false},
      {"C:\\PUB\\README.TXT\\X", DosError::PathNotFound, "", false},
      {"C:\\PUB\\README.TXT\\.", DosError::PathNotFound, "", false},
      {"C:\\NOTES.TXT\\..", DosError::PathNotFound, "", false},
      {"Q:\\X.TXT", DosError::InvalidDrive, "", false},
      {"q:", DosError::InvalidDrive, "", false},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(resolver_.Resolve(c.dos_path, resolved), c.error) << c.dos_path;
    if (c.error != DosError::None) continue;
    EXPECT_FALSE(resolved.exists) << c.dos_path;
    EXPECT_EQ(resolved.can_create, c.can_create) << c.dos_path;
    if (c.can_create) {
      EXPECT_EQ(resolved.host_path, temp_.Path(c.host)) << c.dos_path;
    }
  }
}

TEST_F(DriveResolveTest, HostPathsWithoutDriveLetter) {
  struct Case {
    std::string path;  // appended to the temporary directory
    std::string host;
    bool exists;
  };
  const Case cases[] = {
      {"/c/PUB/README.TXT", "c/PUB/README.TXT", true},
      {"/c/pub/readme.txt", "c/PUB/README.TXT", true},  // by DOS name
      {"\\c\\PUB\\docs\\Manual.txt", "c/PUB/docs/Manual.txt", true},
      {"/c/LongDirectoryName/file.txt", "c/LongDirectoryName/file.txt", true},
      {"/c/caf\xC3\xA9.txt", "c/caf\xC3\xA9.txt", true},  // the host's own bytes
      {"/c/caf\x82.txt", "c/caf\xC3\xA9.txt", true},      // CP437 from the environment
      {"/c/PUB/../notes.txt", "c/notes.txt", true},
      {"/c/.secret/inside.txt", "c/.secret/inside.txt", true},
      {"/c/PUB/New Long Name.txt", "c/PUB/New Long Name.txt", false},  // kept as written
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    const std::string path = temp_.path() + c.path;
    ASSERT_EQ(resolver_.Resolve(path, resolved), DosError::None) << path;
    EXPECT_EQ(resolved.exists, c.exists) << path;
    EXPECT_EQ(resolved.host_path, temp_.Path(c.host)) << path;
    EXPECT_EQ(resolved.drive, 0) << path;
    if (!c.exists) {
      EXPECT_TRUE(resolved.can_create) << path;
    }
  }
  ResolvedPath hidden;
  ASSERT_EQ(resolver_.Resolve(temp_.path() + "/c/.hidden", hidden), DosError::None);
  EXPECT_FALSE(hidden.exists) << "a hidden name is never the target";
}

TEST_F(DriveResolveTest, HostPathRelativeToTheCurrentDirectory) {
  const std::string saved = std::filesystem::current_path();
  ASSERT_EQ(chdir(temp_.Path("c/PUB").c_str()), 0);
  ResolvedPath here, up, root;
  const DosError here_error = resolver_.Resolve("readme.txt", here);
  const DosError up_error = resolver_.Resolve("..\\NOTES.TXT", up);
  const DosError root_error = resolver_.Resolve("/", root);
  ASSERT_EQ(chdir(saved.c_str()), 0);

  ASSERT_EQ(here_error, DosError::None);
  EXPECT_EQ(here.host_path, temp_.Path("c/PUB/README.TXT"));
  ASSERT_EQ(up_error, DosError::None);
  EXPECT_EQ(up.host_path, temp_.Path("c/notes.txt"));
  ASSERT_EQ(root_error, DosError::None);
  EXPECT_TRUE(root.is_root && root.is_directory);
  EXPECT_EQ(root.host_path, "/");
}

TEST_F(DriveResolveTest, DriveWhoseDirectoryIsGoneIsInvalid) {
  drives_.Map('E', temp_.Path("nowhere"));
  ResolvedPath resolved;
  EXPECT_EQ(resolver_.Resolve("E:\\X.TXT", resolved), DosError::InvalidDrive);
}

TEST(DriveNamesTest, ListingShowsCp437UpperCaseAndAliases) {
  TempDir temp;
  for (const char* name : {"caf\xC3\xA9.txt", "README.TXT", "readme.txt", "a very long name.text",
                           "archive.tar.gz", "x.html", "\xE6\x97\xA5\xE6\x9C\xAC.doc",
                           "bad\xFFname.txt", "ok"}) {
    temp.WriteFile(std::string("d/") + name, "");
  }
  temp.WriteFile("d/.profile", "");
  temp.MakeDir("d/Sub Dir");
  ASSERT_EQ(mkfifo(temp.Path("d/PIPE").c_str(), 0644), 0);
  std::filesystem::create_symlink("missing-target", temp.Path("d/BROKEN"));
  std::filesystem::create_symlink("ok", temp.Path("d/LINK"));

  DriveMap drives;
  PathResolver resolver(drives);
  std::vector<DosName> entries;
  ASSERT_EQ(resolver.List(temp.Path("d"), entries), DosError::None);
  std::vector<std::pair<std::string, std::string>> seen;
  for (const DosName& entry : entries) seen.emplace_back(entry.dos_name, entry.host_name);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ARCHIV~1.GZ", "archive.tar.gz"},
      {"AVERYL~1.TEX", "a very long name.text"},
      {"BADNAM~1.TXT", "bad\xFFname.txt"},
      {"CAF\x90.TXT", "caf\xC3\xA9.txt"},
      {"LINK", "LINK"},
      {"OK", "ok"},
      {"README.TXT", "README.TXT"},
      {"README~1.TXT", "readme.txt"},
      {"SUBDIR~1", "Sub Dir"},
      {"X~1.HTM", "x.html"},
      {"_~1.DOC", "\xE6\x97\xA5\xE6\x9C\xAC.doc"},
  };
  EXPECT_EQ(seen, expected);
}

TEST(DriveNamesTest, AliasesStayWhenTheDirectoryGrows) {
  TempDir temp;
  temp.WriteFile("d/Long File Name One.txt", "1");
  temp.WriteFile("d/Long File Name Two.txt", "2");
  DriveMap drives;
  drives.Map('C', temp.Path(""));
  PathResolver resolver(drives);
  const auto before = DosNamesOf(resolver, temp.Path("d"));
  EXPECT_EQ(before, (std::vector<std::string>{"LONGFI~1.TXT", "LONGFI~2.TXT"}));

  // A later long name sorts after the others and takes the next number;
  // the first two keep theirs.
  temp.WriteFile("d/Long File Name Zero.txt", "0");
  temp.WriteFile("d/plain.txt", "p");
  resolver.Invalidate(temp.Path("d"));
  EXPECT_EQ(DosNamesOf(resolver, temp.Path("d")),
            (std::vector<std::string>{"LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT", "PLAIN.TXT"}));

  ResolvedPath resolved;
  ASSERT_EQ(resolver.Resolve("C:\\D\\LONGFI~2.TXT", resolved), DosError::None);
  EXPECT_EQ(resolved.host_path, temp.Path("d/Long File Name Two.txt"));
}

TEST(DriveNamesTest, AliasNumbersGrowIntoThePrefix) {
  TempDir temp;
  for (int i = 0; i < 11; ++i) temp.WriteFile("d/longname " + std::to_string(100 + i) + ".txt", "");
  DriveMap drives;
  PathResolver resolver(drives);
  const auto names = DosNamesOf(resolver, temp.Path("d"));
  ASSERT_EQ(names.size(), 11u);
  // The tenth name in host byte order is the first with two digits.
  // Byte order of DOS names puts "LONGNA~9" before "LONGN~10".
  EXPECT_EQ(names[0], "LONGNA~1.TXT");
  EXPECT_EQ(names[8], "LONGNA~9.TXT");
  EXPECT_EQ(names[9], "LONGN~10.TXT");
  EXPECT_EQ(names[10], "LONGN~11.TXT");
  drives.Map('C', temp.path());
  ResolvedPath resolved;
  ASSERT_EQ(resolver.Resolve("C:\\D\\LONGN~10.TXT", resolved), DosError::None);
  EXPECT_EQ(resolved.host_path, temp.Path("d/longname 109.txt"));
}

TEST(DriveNamesTest, PlainNamesKeepTheirNamesBeforeAliases) {
  TempDir temp;
  // "longna~1.txt" is a plain name: the long name sorts before it, yet its
  // alias must not take LONGNA~1.TXT.
  temp.WriteFile("d/longna~1.txt", "plain");
  temp.WriteFile("d/Longname file.txt", "long");
  DriveMap drives;
  PathResolver resolver(drives);
  std::vector<DosName> entries;
  ASSERT_EQ(resolver.List(temp.Path("d"), entries), DosError::None);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].dos_name, "LONGNA~1.TXT");
  EXPECT_EQ(entries[0].host_name, "longna~1.txt");
  EXPECT_EQ(entries[1].dos_name, "LONGNA~2.TXT");
  EXPECT_EQ(entries[1].host_name, "Longname file.txt");
}

TEST(DriveCacheTest, ManyLookupsReadEachDirectoryOnce) {
  TempDir temp;
  for (int i = 0; i < 300; ++i) temp.WriteFile("c/AREA/F" + std::to_string(i) + ".ZIP", "");
  AgeDirectory(temp.Path("c/AREA"));
  AgeDirectory(temp.Path("c"));
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  PathResolver resolver(drives);

  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      ResolvedPath resolved;
      ASSERT_EQ(resolver.Resolve("C:\\AREA\\f" + std::to_string(i) + ".zip", resolved),
                DosError::None);
      ASSERT_TRUE(resolved.exists);
    }
  }
  EXPECT_EQ(resolver.listings_read(), 2u) << "the root and AREA, once each";
}

TEST(DriveCacheTest, ChangedDirectoryIsReadAgain) {
  TempDir temp;
  temp.WriteFile("c/OLD.TXT", "");
  AgeDirectory(temp.Path("c"));
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  PathResolver resolver(drives);
  ResolvedPath resolved;
  ASSERT_EQ(resolver.Resolve("C:\\NEW.TXT", resolved), DosError::None);
  EXPECT_FALSE(resolved.exists);

  // Another program adds a file; the directory's status changes.
  temp.WriteFile("c/NEW.TXT", "");
  AgeDirectory(temp.Path("c"), 1'100'000'000);
  ASSERT_EQ(resolver.Resolve("C:\\NEW.TXT", resolved), DosError::None);
  EXPECT_TRUE(resolved.exists);
}

TEST(DriveCacheTest, RecentlyChangedDirectoryIsNotTrusted) {
  TempDir temp;
  temp.WriteFile("c/A.TXT", "");
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  PathResolver resolver(drives);
  ResolvedPath resolved;
  ASSERT_EQ(resolver.Resolve("C:\\B.TXT", resolved), DosError::None);
  ASSERT_FALSE(resolved.exists);
  // A change right after the listing may leave the directory's time as it
  // was (the host's clock ticks coarsely); it must still be seen.
  temp.WriteFile("c/B.TXT", "");
  ASSERT_EQ(resolver.Resolve("C:\\B.TXT", resolved), DosError::None);
  EXPECT_TRUE(resolved.exists);
}

}  // namespace
}  // namespace vorlane
