// Drive letters, path resolution and DOS names of host directories.

#include <gtest/gtest.h>

#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "support/scoped_env.h"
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

// The drive FBB names is where a run started outside every drive is.
TEST(DriveMapTest, FromEnvironmentTakesTheStartDriveFromFbb) {
  const struct {
    std::optional<std::string> fbb;
    int drive;
  } cases[] = {
      {"C:\\FBB", 3}, {"d:fbb", 4},      {"Z:", 26}, {"\\FBB", 0},   {"FBB", 0},
      {"", 0},        {std::nullopt, 0}, {"C", 0},   {"1:\\FBB", 0}, {"\xC3\x9C:\\FBB", 0},  // Ü: no drive letter
  };
  for (const auto& c : cases) {
    testing::ScopedEnv fbb("FBB", c.fbb);
    EXPECT_EQ(DriveMap::FromEnvironment().StartDrive(), c.drive) << c.fbb.value_or("(unset)");
  }
  DriveMap map;
  map.SetStartDrive('?');
  EXPECT_EQ(map.StartDrive(), 0);
  map.SetStartDrive('e');
  EXPECT_EQ(map.StartDrive(), 5);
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
      {temp.Path("c/fbb/Long Folder Name/x.txt"), "C:\\FBB\\LON~KSDS\\X.TXT"},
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
      {"C:\\LON~JFVD\\FILE.TXT", "c/LongDirectoryName/file.txt", false},
      {"c:\\lon~jfvd\\file.txt", "c/LongDirectoryName/file.txt", false},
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
  const char* parts[] = {"..",     ".", "PUB",         "pub",         "DOCS", "\\",      "/",  "...",
                         "..\\..", "c", "outside.txt", "OUTSIDE.TXT", "*",    "\x1B[2J", "..."};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(parts) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  const std::string root = temp_.Path("c");
  for (int i = 0; i < 2000; ++i) {
    std::string path = "C:";
    for (int n = length(random); n > 0; --n) path += std::string(parts[pick(random)]) + (n % 3 ? "\\" : "/");
    ResolvedPath resolved;
    if (resolver_.Resolve(path, resolved) != DosError::None) continue;
    if (resolved.host_path.empty()) {
      EXPECT_FALSE(resolved.exists || resolved.can_create) << path;
      continue;
    }
    EXPECT_TRUE(resolved.host_path == root || resolved.host_path.rfind(root + "/", 0) == 0) << path;
    EXPECT_EQ(resolved.host_path.find("outside"), std::string::npos) << path;
  }
}

TEST_F(DriveResolveTest, APathEndsAtItsFirstNul) {
  for (const std::string& path :
       {std::string("C:\\PUB\\README.TXT\0..\\..", 24), std::string("C:PUB/README.TXT\0/../x", 23)}) {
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
      // A DOS path is CP437 text, even where it holds the host's UTF-8 bytes.
      {"C:\\caf\xC3\xA9.txt", DosError::None, "c/CAF\xE2\x94\x9C\xE2\x8C\x90.TXT", true},
      // Host names are no DOS names: only the alias finds a long name.
      {"C:\\LongDirectoryName", DosError::None, "c/LONGDIRE", true},
      {"C:\\LongDirectoryName\\file.txt", DosError::PathNotFound, "", false},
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
    EXPECT_EQ(resolved.host_path, c.can_create ? temp_.Path(c.host) : "") << c.dos_path;
  }
}

TEST_F(DriveResolveTest, DriveWhoseDirectoryIsGoneIsInvalid) {
  drives_.Map('E', temp_.Path("nowhere"));
  ResolvedPath resolved;
  EXPECT_EQ(resolver_.Resolve("E:\\X.TXT", resolved), DosError::InvalidDrive);
}

TEST(DriveNamesTest, ListingShowsCp437UpperCaseAndAliases) {
  TempDir temp;
  for (const char* name : {"caf\xC3\xA9.txt", "README.TXT", "readme.txt", "a very long name.text", "archive.tar.gz",
                           "x.html", "\xE6\x97\xA5\xE6\x9C\xAC.doc", "bad\xFFname.txt", "ok"}) {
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
      {"ARC~NJ7J.GZ", "archive.tar.gz"},
      {"AVE~RHN2.TEX", "a very long name.text"},
      {"BAD~CPWG.TXT", "bad\xFFname.txt"},
      {"CAF\x90.TXT", "caf\xC3\xA9.txt"},
      {"LINK", "LINK"},
      {"OK", "ok"},
      {"README.TXT", "README.TXT"},
      {"REA~7TWH.TXT", "readme.txt"},
      {"SUB~T2HA", "Sub Dir"},
      {"X~8IZQ.HTM", "x.html"},
      {"_~R74T.DOC", "\xE6\x97\xA5\xE6\x9C\xAC.doc"},
  };
  EXPECT_EQ(seen, expected);
}

// A label stores a file's alias: the alias must name the same file whatever
// comes and goes beside it.
TEST(DriveNamesTest, AliasesStayWhenNeighboursComeAndGo) {
  TempDir temp;
  temp.WriteFile("d/My Document B.zip", "B");
  DriveMap drives;
  drives.Map('C', temp.path());
  PathResolver resolver(drives);
  EXPECT_EQ(DosNamesOf(resolver, temp.Path("d")), (std::vector<std::string>{"MYD~UVS7.ZIP"}));

  temp.WriteFile("d/My Document A.zip", "A");  // sorts before B
  temp.WriteFile("d/My Document.zip", "");
  temp.WriteFile("d/plain.txt", "p");
  resolver.Invalidate(temp.Path("d"));
  EXPECT_EQ(DosNamesOf(resolver, temp.Path("d")),
            (std::vector<std::string>{"MYD~FGJL.ZIP", "MYD~UVS7.ZIP", "MYD~XU66.ZIP", "PLAIN.TXT"}));
  ResolvedPath resolved;
  ASSERT_EQ(resolver.Resolve("C:\\D\\MYD~UVS7.ZIP", resolved), DosError::None);
  EXPECT_EQ(resolved.host_path, temp.Path("d/My Document B.zip"));

  std::filesystem::remove(temp.Path("d/My Document A.zip"));
  resolver.Invalidate(temp.Path("d"));
  ASSERT_EQ(resolver.Resolve("C:\\D\\MYD~UVS7.ZIP", resolved), DosError::None);
  EXPECT_EQ(resolved.host_path, temp.Path("d/My Document B.zip"));
  ASSERT_EQ(resolver.Resolve("C:\\D\\MYD~XU66.ZIP", resolved), DosError::None);
  EXPECT_FALSE(resolved.exists) << "A's alias went with it, to no other file";
}

TEST(DriveNamesTest, PlainNamesKeepTheirNamesBeforeAliases) {
  TempDir temp;
  // "lon~5ta0.txt" is a plain name and the alias the long name would get:
  // the long name takes the next alias of its own.
  temp.WriteFile("d/lon~5ta0.txt", "plain");
  temp.WriteFile("d/Longname file.txt", "long");
  DriveMap drives;
  PathResolver resolver(drives);
  std::vector<DosName> entries;
  ASSERT_EQ(resolver.List(temp.Path("d"), entries), DosError::None);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].dos_name, "LON~5TA0.TXT");
  EXPECT_EQ(entries[0].host_name, "lon~5ta0.txt");
  EXPECT_EQ(entries[1].dos_name, "LON~QK8B.TXT");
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
      ASSERT_EQ(resolver.Resolve("C:\\AREA\\f" + std::to_string(i) + ".zip", resolved), DosError::None);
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
