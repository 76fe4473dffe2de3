// Paths without a drive letter: the current drive, its current directory,
// and the rule that such a path never leaves that drive's root either.

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dos_test_drive.h"

namespace vorlane {
namespace {

using testing::ScopedCurrentDirectory;
using testing::SearchNames;
using testing::TempDir;

std::string RealPath(const std::string& path) { return std::filesystem::canonical(path).string(); }

bool Within(const std::string& path, const std::string& root) { return path == root || path.rfind(root + "/", 0) == 0; }

// The host's current directory lies outside every drive: it is the root of
// an unnamed current drive.
class UnnamedDriveTest : public ::testing::Test {
 protected:
  UnnamedDriveTest() {
    temp_.WriteFile("c/ON_C.TXT", "on c");
    temp_.WriteFile("start/HERE.TXT", "here");
    temp_.WriteFile("start/FOLDER/INNER.TXT", "inner");
    temp_.MakeDir("start/SUB");
    temp_.WriteFile("BESIDE.TXT", "beside the start folder");
    start_ = RealPath(temp_.Path("start"));
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    ScopedCurrentDirectory here(temp_.Path("start"));
    dos_ = std::make_unique<Dos>(std::move(drives), clock_);
  }

  TempDir temp_;
  std::string start_;
  Clock clock_;
  std::unique_ptr<Dos> dos_;
};

TEST_F(UnnamedDriveTest, RootSearchListsOnlyTheStartFolder) {
  const std::vector<std::string> expected = {"FOLDER", "HERE.TXT", "SUB"};
  for (const char* pattern : {"\\*.*", "/*.*", "*.*", "\\..\\..\\*.*", "..\\*.*", "SUB\\..\\..\\*.*"}) {
    EXPECT_EQ(SearchNames(*dos_, pattern, kAttrDirectory), expected) << pattern;
  }
  EXPECT_EQ(SearchNames(*dos_, "\\*.*", 0), std::vector<std::string>{"HERE.TXT"});
  EXPECT_EQ(SearchNames(*dos_, "\\FOLDER\\*.*", kAttrDirectory), (std::vector<std::string>{".", "..", "INNER.TXT"}));
}

TEST_F(UnnamedDriveTest, PathsResolveInsideTheStartFolder) {
  struct Case {
    std::string path;
    std::string host;  // relative to the start folder; "" is the folder itself
    bool is_root;
  };
  const Case cases[] = {
      {"\\", "", true},
      {"/", "", true},
      {".", "", true},
      {"..", "", true},
      {"\\..\\..\\..", "", true},
      {"HERE.TXT", "/HERE.TXT", false},
      {"here.txt", "/HERE.TXT", false},
      {"\\HERE.TXT", "/HERE.TXT", false},
      {"..\\..\\HERE.TXT", "/HERE.TXT", false},
      {"../../HERE.TXT", "/HERE.TXT", false},
      {"FOLDER\\..\\..\\FOLDER\\INNER.TXT", "/FOLDER/INNER.TXT", false},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(dos_->resolver().Resolve(c.path, resolved), DosError::None) << c.path;
    EXPECT_TRUE(resolved.exists) << c.path;
    EXPECT_EQ(resolved.host_path, start_ + c.host) << c.path;
    EXPECT_EQ(resolved.is_root, c.is_root) << c.path;
    EXPECT_EQ(resolved.drive, 0) << c.path;
  }
  // What lies beside the start folder is not on its drive.
  uint8_t attributes = 0;
  EXPECT_EQ(dos_->GetAttributes("..\\BESIDE.TXT", attributes), DosError::FileNotFound);
  EXPECT_EQ(dos_->GetAttributes("\\..\\c\\ON_C.TXT", attributes), DosError::PathNotFound);
  EXPECT_EQ(dos_->GetAttributes(temp_.Path("BESIDE.TXT"), attributes), DosError::PathNotFound);
  EXPECT_EQ(dos_->GetAttributes("C:\\ON_C.TXT", attributes), DosError::None);
}

TEST_F(UnnamedDriveTest, TheDriveStaysWhereTheRunStarted) {
  // The host's current directory moves; DOS's current drive does not.
  ScopedCurrentDirectory elsewhere(temp_.Path("c"));
  int handle = -1;
  ASSERT_EQ(dos_->Create("NEW.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_TRUE(temp_.Exists("start/NEW.TXT"));
  EXPECT_FALSE(temp_.Exists("c/NEW.TXT"));
  EXPECT_EQ(SearchNames(*dos_, "*.TXT", 0), (std::vector<std::string>{"HERE.TXT", "NEW.TXT"}));
}

TEST_F(UnnamedDriveTest, FreeSpaceAndRenameKnowTheDrive) {
  struct statvfs vfs;
  ASSERT_EQ(statvfs(start_.c_str(), &vfs), 0);
  const double expected = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
  EXPECT_NEAR(static_cast<double>(dos_->FreeSpace(0)), expected, 64.0 * 1024 * 1024);
  // The unnamed drive is a drive of its own.
  EXPECT_EQ(dos_->Rename("HERE.TXT", "C:\\HERE.TXT"), DosError::NotSameDevice);
  EXPECT_EQ(dos_->Rename("C:\\ON_C.TXT", "\\ON_C.TXT"), DosError::NotSameDevice);
  EXPECT_EQ(dos_->Rename("HERE.TXT", "\\SUB\\THERE.TXT"), DosError::None);
  EXPECT_TRUE(temp_.Exists("start/SUB/THERE.TXT"));
}

// The host's current directory lies on a mapped drive: that drive is the
// current drive, and its current directory is that folder.
TEST(CurrentDriveTest, MappedDriveHoldingTheStartFolderIsCurrent) {
  TempDir temp;
  temp.WriteFile("c/FBB/SYSTEM/INIT.SRV", "init");
  temp.WriteFile("c/FBB/VORLANE.CFG", "cfg");
  temp.WriteFile("c/ROOT.TXT", "root");
  temp.WriteFile("c/.hidden/HID.TXT", "hidden");
  const std::string c = temp.Path("c");
  Clock clock;
  struct Case {
    std::string path;
    std::string host;  // relative to drive C:'s folder
  };
  const Case cases[] = {
      {"INIT.SRV", "/FBB/SYSTEM/INIT.SRV"},
      {".\\init.srv", "/FBB/SYSTEM/INIT.SRV"},
      {"C:INIT.SRV", "/FBB/SYSTEM/INIT.SRV"},  // C:'s own current directory
      {"..\\VORLANE.CFG", "/FBB/VORLANE.CFG"},
      {"..\\..\\..\\..\\ROOT.TXT", "/ROOT.TXT"},
      {"\\ROOT.TXT", "/ROOT.TXT"},
      {"C:\\ROOT.TXT", "/ROOT.TXT"},
      {"C:\\FBB\\SYSTEM\\INIT.SRV", "/FBB/SYSTEM/INIT.SRV"},
  };
  DriveMap drives;
  drives.Map('C', c);
  std::unique_ptr<Dos> dos;
  {
    ScopedCurrentDirectory here(temp.Path("c/FBB/SYSTEM"));
    dos = std::make_unique<Dos>(std::move(drives), clock);
  }
  for (const Case& k : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(dos->resolver().Resolve(k.path, resolved), DosError::None) << k.path;
    EXPECT_TRUE(resolved.exists) << k.path;
    EXPECT_EQ(resolved.host_path, c + k.host) << k.path;
    EXPECT_EQ(resolved.drive, 3) << k.path;
  }
  EXPECT_EQ(SearchNames(*dos, "*.*", kAttrDirectory), (std::vector<std::string>{".", "..", "INIT.SRV"}));
  // The same disk; other programs may write to it between the two looks.
  EXPECT_NEAR(static_cast<double>(dos->FreeSpace(0)), static_cast<double>(dos->FreeSpace(3)), 64.0 * 1024 * 1024);
  EXPECT_EQ(dos->Rename("INIT.SRV", "C:\\FBB\\INIT.OLD"), DosError::None);
  EXPECT_TRUE(temp.Exists("c/FBB/INIT.OLD"));

  // A start folder that DOS cannot see (hidden) is still a place to start
  // from; ".." climbs out of it to the root.
  DriveMap hidden_drives;
  hidden_drives.Map('C', c);
  {
    ScopedCurrentDirectory here(temp.Path("c/.hidden"));
    dos = std::make_unique<Dos>(std::move(hidden_drives), clock);
  }
  uint8_t attributes = 0;
  EXPECT_EQ(dos->GetAttributes("HID.TXT", attributes), DosError::None);
  EXPECT_EQ(dos->GetAttributes("..\\ROOT.TXT", attributes), DosError::None);
}

TEST(CurrentDriveTest, NestedDrivesTheClosestHoldsTheStartFolder) {
  TempDir temp;
  temp.WriteFile("c/FBB/SYSTEM/INIT.SRV", "init");
  Clock clock;
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  drives.Map('D', temp.Path("c/FBB"));
  ScopedCurrentDirectory here(temp.Path("c/FBB/SYSTEM"));
  Dos dos(std::move(drives), clock);
  ResolvedPath resolved;
  ASSERT_EQ(dos.resolver().Resolve("\\..\\SYSTEM\\INIT.SRV", resolved), DosError::None);
  EXPECT_EQ(resolved.drive, 4);
  EXPECT_EQ(resolved.host_path, temp.Path("c/FBB/SYSTEM/INIT.SRV"));
  ASSERT_EQ(dos.resolver().Resolve("\\", resolved), DosError::None);
  EXPECT_EQ(resolved.host_path, temp.Path("c/FBB"));
}

TEST(CurrentDriveTest, WithoutAHostDirectoryThereIsNoCurrentDrive) {
  TempDir temp;
  temp.MakeDir("gone");
  temp.WriteFile("c/X.TXT", "x");
  Clock clock;
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  std::unique_ptr<Dos> dos;
  {
    ScopedCurrentDirectory here(temp.Path("gone"));
    std::filesystem::remove(temp.Path("gone"));
    dos = std::make_unique<Dos>(std::move(drives), clock);
  }
  uint8_t attributes = 0;
  EXPECT_EQ(dos->GetAttributes("X.TXT", attributes), DosError::InvalidDrive);
  EXPECT_EQ(dos->GetAttributes("\\", attributes), DosError::InvalidDrive);
  EXPECT_EQ(dos->FreeSpace(0), -1);
  EXPECT_EQ(dos->GetAttributes("C:\\X.TXT", attributes), DosError::None);
}

// Started in the host's root, an unnamed drive would be the whole host.
TEST(CurrentDriveTest, TheHostsRootIsNoUnnamedDrive) {
  TempDir temp;
  temp.WriteFile("c/X.TXT", "x");
  Clock clock;
  DriveMap drives;
  drives.Map('C', temp.Path("c"));
  std::unique_ptr<Dos> dos;
  {
    ScopedCurrentDirectory here("/");
    dos = std::make_unique<Dos>(std::move(drives), clock);
  }
  uint8_t attributes = 0;
  EXPECT_EQ(dos->GetAttributes("\\etc\\passwd", attributes), DosError::InvalidDrive);
  EXPECT_EQ(SearchNames(*dos, "\\*.*", kAttrDirectory), std::vector<std::string>{});
  EXPECT_EQ(dos->FreeSpace(0), -1);
  EXPECT_EQ(dos->GetAttributes("C:\\X.TXT", attributes), DosError::None);

  // A drive the sysop mapped to "/" is another matter: it is the current
  // drive then.
  DriveMap whole;
  whole.Map('R', "/");
  {
    ScopedCurrentDirectory here("/");
    dos = std::make_unique<Dos>(std::move(whole), clock);
  }
  ResolvedPath resolved;
  ASSERT_EQ(dos->resolver().Resolve("\\", resolved), DosError::None);
  EXPECT_EQ(resolved.drive, 18);
}

// Started outside every drive by a job that names the BBS's drive (FBB
// is C:\FBB, cron starts in $HOME): a path without a letter is on that
// drive, at its root, and the start folder is no drive at all.
class StartDriveTest : public ::testing::Test {
 protected:
  StartDriveTest() {
    temp_.WriteFile("c/FBB/INIT.SRV", "init");
    temp_.WriteFile("c/ROOT.TXT", "root");
    temp_.WriteFile("home/redteam/SECRET/PASSWD.ZIP", "secret");
    temp_.WriteFile("home/HERE.TXT", "here");
    temp_.WriteFile("d/PUB/X.TXT", "x");
    c_ = RealPath(temp_.Path("c"));
  }
  std::unique_ptr<Dos> Started(const std::string& from, char start_drive) {
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    drives.Map('D', temp_.Path("d"));
    drives.SetStartDrive(start_drive);
    ScopedCurrentDirectory here(from);
    return std::make_unique<Dos>(std::move(drives), clock_);
  }

  TempDir temp_;
  std::string c_;
  Clock clock_;
};

TEST_F(StartDriveTest, PathsWithoutALetterAreOnTheStartDriveAtItsRoot) {
  const std::unique_ptr<Dos> dos = Started(temp_.Path("home"), 'C');
  struct Case {
    std::string path;
    std::string host;  // relative to drive C:'s folder
  };
  const Case cases[] = {
      {"ROOT.TXT", "/ROOT.TXT"},          {"\\ROOT.TXT", "/ROOT.TXT"},          {"..\\..\\ROOT.TXT", "/ROOT.TXT"},
      {"FBB\\INIT.SRV", "/FBB/INIT.SRV"}, {"C:FBB\\INIT.SRV", "/FBB/INIT.SRV"}, {"\\", ""},
  };
  for (const Case& k : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(dos->resolver().Resolve(k.path, resolved), DosError::None) << k.path;
    EXPECT_TRUE(resolved.exists) << k.path;
    EXPECT_EQ(resolved.host_path, c_ + k.host) << k.path;
    EXPECT_EQ(resolved.drive, 3) << k.path;
  }
  // The start folder is out of reach: its names are not C:'s.
  uint8_t attributes = 0;
  for (const char* path : {"HERE.TXT", "redteam", "REDTEAM\\SECRET\\PASSWD.ZIP", "..\\home\\HERE.TXT"}) {
    EXPECT_NE(dos->GetAttributes(path, attributes), DosError::None) << path;
  }
  EXPECT_EQ(SearchNames(*dos, "*.*", kAttrDirectory), (std::vector<std::string>{"FBB", "ROOT.TXT"}));
  EXPECT_NEAR(static_cast<double>(dos->FreeSpace(0)), static_cast<double>(dos->FreeSpace(3)), 64.0 * 1024 * 1024);
  ASSERT_TRUE(dos->resolver().CurrentDriveRoot().has_value());
  EXPECT_EQ(*dos->resolver().CurrentDriveRoot(), temp_.Path("c"));
}

TEST_F(StartDriveTest, WhereTheRunStartsDecidesFirst) {
  uint8_t attributes = 0;
  // Inside a mapped drive: that drive, in that folder, as before.
  const std::unique_ptr<Dos> on_d = Started(temp_.Path("d/PUB"), 'C');
  EXPECT_EQ(on_d->GetAttributes("X.TXT", attributes), DosError::None);
  // In the host's root, or where the folder is gone: the start drive too.
  const std::unique_ptr<Dos> at_root = Started("/", 'C');
  EXPECT_EQ(at_root->GetAttributes("ROOT.TXT", attributes), DosError::None);
  temp_.MakeDir("gone");
  std::unique_ptr<Dos> gone;
  {
    ScopedCurrentDirectory here(temp_.Path("gone"));
    std::filesystem::remove(temp_.Path("gone"));
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    drives.SetStartDrive('C');
    gone = std::make_unique<Dos>(std::move(drives), clock_);
  }
  EXPECT_EQ(gone->GetAttributes("ROOT.TXT", attributes), DosError::None);
  // A start drive that is not mapped leaves no current drive: the start
  // folder is still none.
  const std::unique_ptr<Dos> unmapped = Started(temp_.Path("home"), 'E');
  EXPECT_EQ(unmapped->GetAttributes("HERE.TXT", attributes), DosError::InvalidDrive);
  EXPECT_EQ(unmapped->GetAttributes("\\", attributes), DosError::InvalidDrive);
  EXPECT_EQ(unmapped->FreeSpace(0), -1);
  EXPECT_EQ(unmapped->GetAttributes("C:\\ROOT.TXT", attributes), DosError::None);
  // A start drive whose folder is gone: paths on it fail as on any missing drive.
  std::filesystem::remove_all(temp_.Path("d"));
  const std::unique_ptr<Dos> missing = Started(temp_.Path("home"), 'D');
  EXPECT_EQ(missing->GetAttributes("X.TXT", attributes), DosError::InvalidDrive);
  EXPECT_EQ(missing->GetAttributes("HERE.TXT", attributes), DosError::InvalidDrive);
}

// Random walks of parent steps, separators and names, with and without a
// letter, from a current directory deep inside a drive and from one outside
// every drive: nothing resolves outside the drive's folder.
TEST(CurrentDriveTest, NoPathLeavesItsDrive) {
  TempDir temp;
  temp.WriteFile("c/PUB/DOCS/README.TXT", "");
  temp.WriteFile("start/SUB/HERE.TXT", "");
  temp.WriteFile("outside.txt", "");
  const std::string c = RealPath(temp.Path("c"));
  const char* parts[] = {"..", ".",     "PUB",         "DOCS",        "SUB", "\\",  "/",       "...", "..\\..",
                         "c",  "start", "outside.txt", "OUTSIDE.TXT", "*",   "tmp", "\x1B[2J", "C:",  ":"};
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> pick(0, std::size(parts) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  Clock clock;
  for (const std::string& from : {temp.Path("c/PUB/DOCS"), temp.Path("start/SUB")}) {
    DriveMap drives;
    drives.Map('C', c);
    std::unique_ptr<Dos> dos;
    {
      ScopedCurrentDirectory here(from);
      dos = std::make_unique<Dos>(std::move(drives), clock);
    }
    const std::string from_root = RealPath(from);
    for (int i = 0; i < 3000; ++i) {
      std::string path = i % 3 == 0 ? "C:" : "";
      for (int n = length(random); n > 0; --n) path += std::string(parts[pick(random)]) + (n % 3 ? "\\" : "/");
      ResolvedPath resolved;
      if (dos->resolver().Resolve(path, resolved) != DosError::None || resolved.host_path.empty()) {
        continue;
      }
      const std::string& expected_root = resolved.drive == 3 ? c : from_root;
      EXPECT_TRUE(Within(resolved.host_path, expected_root)) << path << " -> " << resolved.host_path;
      EXPECT_EQ(resolved.host_path.find("outside"), std::string::npos) << path;
      EXPECT_EQ(resolved.host_path.find("/.."), std::string::npos) << path;
    }
  }
}

}  // namespace
}  // namespace vorlane
