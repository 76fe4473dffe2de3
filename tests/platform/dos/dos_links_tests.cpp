// Links on a drive: reading follows them (a sysop's link to another disk
// works like a mount); a file the program creates, truncates or writes is
// never reached through one. And the program's own files, which only
// OwnFile reaches.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::ScopedCurrentDirectory;
using testing::SearchNames;
using testing::TempDir;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Drive C: with a sysop's links: a YAPP folder on another disk, a file kept
// elsewhere.
class DosLinksTest : public DosOnTempDrive {
 protected:
  DosLinksTest() {
    temp_.WriteFile("disk2/util/PKZ204G.EXE", "pkzip");
    temp_.WriteFile("disk2/util/Read Me First.txt", "read me");
    temp_.WriteFile("elsewhere/FILES.BBS", "files");
    Write("YAPP/GAMES/HELLO.BAS", "10 PRINT");
    std::filesystem::create_directory_symlink(temp_.Path("disk2/util"), Host("YAPP/UTIL"));
    std::filesystem::create_symlink(temp_.Path("elsewhere/FILES.BBS"), Host("YAPP/FILES.BBS"));
  }
};

TEST_F(DosLinksTest, ReadingFollowsLinks) {
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\*.*", kAttrDirectory),
            (std::vector<std::string>{".", "..", "FILES.BBS", "GAMES", "UTIL"}));
  // A linked YAPP folder is listed like any other, and searched through.
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\UTIL\\*.*", kAttrDirectory),
            (std::vector<std::string>{".", "..", "PKZ204G.EXE", "REA~CYWP.TXT"}));
  // ".." from inside it comes back to the folder that holds the link.
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\UTIL\\..\\G*.*", kAttrDirectory), std::vector<std::string>{"GAMES"});

  ByteFile file(*dos_);
  ASSERT_EQ(file.Open("C:\\YAPP\\UTIL\\PKZ204G.EXE", FileAccess::Read), DosError::None);
  uint8_t buffer[16];
  size_t got = 0;
  ASSERT_EQ(file.Read(buffer, got), DosError::None);
  EXPECT_EQ(std::string(buffer, buffer + got), "pkzip");
  TextFile text(*dos_);
  ASSERT_EQ(text.OpenRead("C:\\YAPP\\FILES.BBS"), DosError::None);
  std::string line;
  ASSERT_EQ(text.ReadLine(line), DosError::None);
  EXPECT_EQ(line, "files");
  uint8_t attributes = 0;
  EXPECT_EQ(dos_->GetAttributes("C:\\YAPP\\UTIL", attributes), DosError::None);
  EXPECT_EQ(attributes, kAttrDirectory);

  // A folder on the way may be a link for writing too: it is a mount.
  TextFile list(*dos_);
  ASSERT_EQ(list.Create("C:\\YAPP\\UTIL\\NEW.TXT"), DosError::None);
  ASSERT_EQ(list.Close(), DosError::None);
  EXPECT_TRUE(temp_.Exists("disk2/util/NEW.TXT"));
}

// Every way the program writes a file, with a link in the file's place:
// access denied, and the link's target byte for byte as it was.
TEST_F(DosLinksTest, NothingIsWrittenThroughALink) {
  const std::string target_bytes = std::string("labels\0\x1A\xFF", 9);
  temp_.WriteFile("outside/target.dat", target_bytes);
  using Write = std::function<DosError(Dos&, const std::string&)>;
  const std::pair<const char*, Write> writes[] = {
      {"create",
       [](Dos& d, const std::string& p) {
         int h = -1;
         return d.Create(p, h);
       }},
      {"open for writing",
       [](Dos& d, const std::string& p) {
         int h = -1;
         return d.Open(p, FileAccess::Write, h);
       }},
      {"open for both",
       [](Dos& d, const std::string& p) {
         int h = -1;
         return d.Open(p, FileAccess::ReadWrite, h);
       }},
      {"text file create", [](Dos& d, const std::string& p) { return TextFile(d).Create(p); }},
      {"text file append", [](Dos& d, const std::string& p) { return TextFile(d).OpenAppend(p); }},
      {"record file create", [](Dos& d, const std::string& p) { return RecordFile(d, 160).Create(p); }},
      {"record file open", [](Dos& d, const std::string& p) { return RecordFile(d, 160).Open(p); }},
      {"byte file for writing", [](Dos& d, const std::string& p) { return ByteFile(d).Open(p, FileAccess::Write); }},
  };
  // The new label file, the file list, and a name whose link leads nowhere
  // (a create must not make the target).
  struct Place {
    const char* dos_path;
    const char* host;
    std::string target;
  };
  const Place places[] = {
      {"C:\\FBB\\YAPPLBL.NEW", "FBB/YAPPLBL.NEW", temp_.Path("outside/target.dat")},
      {"C:\\YAPP\\ALLFILES.TXT", "YAPP/ALLFILES.TXT", temp_.Path("outside/target.dat")},
      {"C:\\YAPP\\DANGLING.TXT", "YAPP/DANGLING.TXT", temp_.Path("outside/made.dat")},
  };
  temp_.MakeDir("c/FBB");
  for (const Place& place : places) {
    std::filesystem::create_symlink(place.target, Host(place.host));
    for (const auto& [what, write] : writes) {
      const DosError error = write(*dos_, place.dos_path);
      const bool dangling = !std::filesystem::exists(place.target);
      // Opening what is not there is "file not found"; making it is refused.
      const bool opens_existing = std::string(what).find("open") != std::string::npos ||
                                  std::string(what) == "text file append" ||
                                  std::string(what) == "byte file for writing";
      EXPECT_EQ(error, dangling && opens_existing ? DosError::FileNotFound : DosError::AccessDenied)
          << what << " " << place.dos_path;
      EXPECT_TRUE(IsLink(Host(place.host))) << what << " " << place.dos_path;
    }
  }
  EXPECT_EQ(temp_.ReadFile("outside/target.dat"), target_bytes);
  EXPECT_FALSE(temp_.Exists("outside/made.dat"));
  // A link is still read through, and deleting it removes only the link.
  int handle = -1;
  ASSERT_EQ(dos_->Open("C:\\YAPP\\ALLFILES.TXT", FileAccess::Read, handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  ASSERT_EQ(dos_->Delete("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  EXPECT_FALSE(IsLink(Host("YAPP/ALLFILES.TXT")));
  EXPECT_EQ(temp_.ReadFile("outside/target.dat"), target_bytes);
}

// DOS's create overwrites an existing file: the same file, cut to nothing.
TEST_F(DosLinksTest, CreateStillOverwritesAPlainFile) {
  Write("YAPP/ALLFILES.TXT", "an old list that is longer");
  const std::string host = Host("YAPP/ALLFILES.TXT");
  struct stat before;
  ASSERT_EQ(stat(host.c_str(), &before), 0);
  TextFile list(*dos_);
  ASSERT_EQ(list.Create("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  ASSERT_EQ(list.WriteLine("new"), DosError::None);
  ASSERT_EQ(list.Close(), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "new\r\n");
  struct stat after;
  ASSERT_EQ(stat(host.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
}

// The debug log: one of the program's own files, in the executable's folder,
// which here lies outside every drive.
class OwnFileTest : public ::testing::Test {
 protected:
  OwnFileTest() {
    temp_.MakeDir("c");
    temp_.MakeDir("bin");
    temp_.MakeDir("start");
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    ScopedCurrentDirectory here(temp_.Path("start"));
    dos_ = std::make_unique<Dos>(std::move(drives), clock_);
    dos_->SetCommandLine(temp_.Path("bin/vorlane"), {"DEBUG"});
  }
  TempDir temp_;
  Clock clock_;
  std::unique_ptr<Dos> dos_;
};

TEST_F(OwnFileTest, TheLogWorksBesideTheProgramOutsideEveryDrive) {
  const std::string program = dos_->ProgramPath();
  EXPECT_EQ(program, temp_.Path("bin/VORLANE.EXE"));
  const OwnFile log = OwnFile::NamedAfter(program.substr(0, program.size() - 3) + "LOG");
  EXPECT_EQ(log.name(), "VORLANE.LOG");
  TextFile file(*dos_);
  ASSERT_EQ(file.Create(log), DosError::None);
  ASSERT_EQ(file.Close(), DosError::None);
  for (const char* line : {"one", "two"}) {
    ASSERT_EQ(file.OpenAppend(log), DosError::None);
    ASSERT_EQ(file.WriteLine(line), DosError::None);
    ASSERT_EQ(file.Close(), DosError::None);
  }
  EXPECT_EQ(temp_.ReadFile("bin/VORLANE.LOG"), "one\r\ntwo\r\n");

  // No DOS path reaches the program's folder: neither its host path nor a
  // climb from the current drive.
  const std::string paths[] = {temp_.Path("bin/VORLANE.LOG"), "..\\bin\\VORLANE.LOG", "\\..\\..\\bin\\VORLANE.LOG",
                               program.substr(0, program.size() - 3) + "LOG"};
  for (const std::string& path : paths) {
    uint8_t attributes = 0;
    EXPECT_NE(dos_->GetAttributes(path, attributes), DosError::None) << path;
  }
}

TEST_F(OwnFileTest, OnlyAPlainNameInTheProgramsFolder) {
  temp_.WriteFile("VORLANE.LOG", "beside the folder");
  for (const char* name :
       {"", ".", "..", "..\\VORLANE.LOG", "../VORLANE.LOG", "SUB/X.LOG", "C:VORLANE.LOG", "VORLANE LOG", ".hidden"}) {
    int handle = -1;
    EXPECT_EQ(dos_->Create(OwnFile(name), handle), DosError::PathNotFound) << name;
    EXPECT_EQ(dos_->Open(OwnFile(name), FileAccess::Read, handle), DosError::PathNotFound) << name;
  }
  EXPECT_EQ(temp_.ReadFile("VORLANE.LOG"), "beside the folder");
  std::error_code ignored;
  EXPECT_TRUE(std::filesystem::is_empty(temp_.Path("bin"), ignored));
}

TEST_F(OwnFileTest, ALinkInPlaceOfTheLogIsRefused) {
  temp_.WriteFile("outside/passwd", "root:x:0:0\n");
  std::filesystem::create_symlink(temp_.Path("outside/passwd"), temp_.Path("bin/VORLANE.LOG"));
  TextFile file(*dos_);
  EXPECT_EQ(file.Create(OwnFile("VORLANE.LOG")), DosError::AccessDenied);
  EXPECT_EQ(file.OpenAppend(OwnFile("VORLANE.LOG")), DosError::AccessDenied);
  int handle = -1;
  EXPECT_EQ(dos_->Open(OwnFile("VORLANE.LOG"), FileAccess::Write, handle), DosError::AccessDenied);
  EXPECT_EQ(temp_.ReadFile("outside/passwd"), "root:x:0:0\n");
  EXPECT_TRUE(IsLink(temp_.Path("bin/VORLANE.LOG")));
}

TEST_F(OwnFileTest, AnotherFolderForTheProgramsOwnFiles) {
  temp_.MakeDir("state");
  dos_->SetOwnFileFolder(temp_.Path("state"));
  int handle = -1;
  ASSERT_EQ(dos_->Create(OwnFile("VORLANE.LOG"), handle), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("x")), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(temp_.ReadFile("state/VORLANE.LOG"), "x");
  EXPECT_FALSE(temp_.Exists("bin/VORLANE.LOG"));
  // A chosen folder that is not there yet is made with the first own file,
  // for the user alone.
  dos_->SetOwnFileFolder(temp_.Path("home/.local/state/vorlane"));
  ASSERT_EQ(dos_->Create(OwnFile("VORLANE.LOG"), handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_TRUE(temp_.Exists("home/.local/state/vorlane/VORLANE.LOG"));
  struct stat st;
  ASSERT_EQ(stat(temp_.Path("home/.local/state/vorlane").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // One that cannot be made (a file stands in its way): as DOS says of a
  // missing directory.
  temp_.WriteFile("blocked", "x");
  dos_->SetOwnFileFolder(temp_.Path("blocked/state"));
  EXPECT_EQ(dos_->Create(OwnFile("VORLANE.LOG"), handle), DosError::PathNotFound);
}

}  // namespace
}  // namespace vorlane
