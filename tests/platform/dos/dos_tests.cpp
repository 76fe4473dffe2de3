// DOS file services: handles, attributes, delete, rename, free space, the
// program's command line and memory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos_test_drive.h"
#include "platform/exit.h"
#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::ExitCodeInChild;
using testing::LimitFileSize;
using testing::TempDir;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class DosHandlesTest : public DosOnTempDrive {};

TEST_F(DosHandlesTest, ReadsAndWritesThroughDrivePaths) {
  Write("AREA/data.bin", "0123456789");
  int handle = -1;
  ASSERT_EQ(dos_->Open("c:\\area\\DATA.BIN", FileAccess::ReadWrite, handle), DosError::None);
  uint8_t buffer[4];
  size_t got = 0;
  ASSERT_EQ(dos_->Seek(handle, 6), DosError::None);
  ASSERT_EQ(dos_->Read(handle, buffer, got), DosError::None);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, buffer + 4), "6789");
  // At the end a read comes back short, without an error.
  ASSERT_EQ(dos_->Read(handle, buffer, got), DosError::None);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(dos_->Seek(handle, 2), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("ab")), DosError::None);
  uint32_t position = 0, size = 0;
  ASSERT_EQ(dos_->Position(handle, position), DosError::None);
  ASSERT_EQ(dos_->Size(handle, size), DosError::None);
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(dos_->Commit(handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(Read("AREA/data.bin"), "01ab456789");
}

TEST_F(DosHandlesTest, CreateStoresTheDosNameAndTruncates) {
  int handle = -1;
  ASSERT_EQ(dos_->Create("C:\\newfile.text", handle), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("hello")), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(Read("NEWFILE.TEX"), "hello");

  // The same name in other letters is the same file: created again, empty.
  ASSERT_EQ(dos_->Create("C:\\NewFile.Tex", handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(Read("NEWFILE.TEX"), "");
}

TEST_F(DosHandlesTest, RefusalsAndTheirErrorNumbers) {
  Write("RO.TXT", "read only");
  ASSERT_EQ(chmod(Host("RO.TXT").c_str(), 0444), 0);
  Write("PUB/FILE.TXT", "x");
  ASSERT_EQ(mkfifo(Host("PIPE.TXT").c_str(), 0644), 0);
  std::filesystem::create_symlink("nowhere", Host("DANGLING.TXT"));

  struct Case {
    const char* what;
    std::function<DosError(Dos&, int&)> call;
    DosError error;
  };
  const Case cases[] = {
      {"open missing", [](Dos& d, int& h) { return d.Open("C:\\NONE.TXT", FileAccess::Read, h); },
       DosError::FileNotFound},
      {"open in missing dir", [](Dos& d, int& h) { return d.Open("C:\\NODIR\\X.TXT", FileAccess::Read, h); },
       DosError::PathNotFound},
      {"open on unmapped drive", [](Dos& d, int& h) { return d.Open("K:\\X.TXT", FileAccess::Read, h); },
       DosError::InvalidDrive},
      {"open a directory", [](Dos& d, int& h) { return d.Open("C:\\PUB", FileAccess::Read, h); },
       DosError::AccessDenied},
      {"open read-only for writing", [](Dos& d, int& h) { return d.Open("C:\\RO.TXT", FileAccess::Write, h); },
       DosError::AccessDenied},
      {"open read-only for both", [](Dos& d, int& h) { return d.Open("C:\\RO.TXT", FileAccess::ReadWrite, h); },
       DosError::AccessDenied},
      {"open a FIFO", [](Dos& d, int& h) { return d.Open("C:\\PIPE.TXT", FileAccess::Read, h); },
       DosError::FileNotFound},
      {"create over read-only", [](Dos& d, int& h) { return d.Create("C:\\RO.TXT", h); }, DosError::AccessDenied},
      {"create a directory", [](Dos& d, int& h) { return d.Create("C:\\PUB", h); }, DosError::AccessDenied},
      {"create a forbidden name", [](Dos& d, int& h) { return d.Create("C:\\A;B.TXT", h); }, DosError::PathNotFound},
      {"create in missing dir", [](Dos& d, int& h) { return d.Create("C:\\NODIR\\X.TXT", h); }, DosError::PathNotFound},
      {"create below a file", [](Dos& d, int& h) { return d.Create("C:\\RO.TXT\\X.TXT", h); }, DosError::PathNotFound},
      {"create over a FIFO", [](Dos& d, int& h) { return d.Create("C:\\PIPE.TXT", h); }, DosError::AccessDenied},
      {"create through a dangling link", [](Dos& d, int& h) { return d.Create("C:\\DANGLING.TXT", h); },
       DosError::AccessDenied},
  };
  // Running as root must not change any of these: the checks are DOS's own.
  for (const Case& c : cases) {
    int handle = 123;
    EXPECT_EQ(c.call(*dos_, handle), c.error) << c.what;
    EXPECT_EQ(handle, -1) << c.what;
  }
  EXPECT_EQ(Read("RO.TXT"), "read only");
  EXPECT_FALSE(temp_.Exists("nowhere"));
  EXPECT_FALSE(temp_.Exists("c/nowhere"));
}

TEST_F(DosHandlesTest, ReadOnlyFileOpensForReading) {
  Write("RO.TXT", "data");
  ASSERT_EQ(chmod(Host("RO.TXT").c_str(), 0444), 0);
  int handle = -1;
  ASSERT_EQ(dos_->Open("C:\\RO.TXT", FileAccess::Read, handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
}

TEST_F(DosHandlesTest, HandleRules) {
  Write("F.TXT", "abc");
  std::vector<int> handles;
  for (int i = 0; i < Dos::kMaxOpenFiles; ++i) {
    int handle = -1;
    ASSERT_EQ(dos_->Open("C:\\F.TXT", FileAccess::Read, handle), DosError::None) << i;
    handles.push_back(handle);
  }
  int extra = -1;
  EXPECT_EQ(dos_->Open("C:\\F.TXT", FileAccess::Read, extra), DosError::TooManyOpenFiles);
  EXPECT_EQ(dos_->Create("C:\\G.TXT", extra), DosError::TooManyOpenFiles);
  ASSERT_EQ(dos_->Close(handles.back()), DosError::None);
  const int closed = handles.back();
  handles.pop_back();

  uint8_t buffer[4];
  size_t got;
  uint32_t value;
  for (int bad : {closed, -1, 0, 4, 1000}) {
    EXPECT_EQ(dos_->Read(bad, buffer, got), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Write(bad, Bytes("x")), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Seek(bad, 0), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Position(bad, value), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Size(bad, value), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Commit(bad), DosError::InvalidHandle) << bad;
    EXPECT_EQ(dos_->Close(bad), DosError::InvalidHandle) << bad;
  }
  // Reading a handle opened for reading only refuses to write, and back.
  EXPECT_EQ(dos_->Write(handles.front(), Bytes("x")), DosError::AccessDenied);
  int write_only = -1;
  ASSERT_EQ(dos_->Open("C:\\F.TXT", FileAccess::Write, write_only), DosError::None);
  EXPECT_EQ(dos_->Read(write_only, buffer, got), DosError::AccessDenied);
  for (int handle : handles) EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(dos_->Close(write_only), DosError::None);
}

TEST_F(DosHandlesTest, WriteBeyondTheDiskReportsDiskWrite) {
  const std::string path = Host("FULL.DAT");
  const int code = ExitCodeInChild([&] {
    LimitFileSize(1000);
    int handle = -1;
    if (dos_->Create("C:\\FULL.DAT", handle) != DosError::None) return 1;
    const std::vector<uint8_t> data(4000, 'x');
    const DosError error = dos_->Write(handle, data);
    IgnoreDosError(dos_->Close(handle));  // the write's error is the answer
    return ErrorNumber(error);
  });
  EXPECT_EQ(code, 101);
  EXPECT_EQ(Read("FULL.DAT").size(), 1000u) << "what fitted reached the disk";
}

// A write or an append that finds no room asks the room giver once; when it
// gave room back, the write goes on from where it stopped (an append, taken
// back, goes again whole), and a second failure is the answer. The file-size
// limit stands in for the disk, and raising it for the room given back.
TEST_F(DosHandlesTest, AWriteThatFindsNoRoomIsTriedOnceMoreWhenRoomIsGiven) {
  const struct {
    bool append;
    bool gives;
    rlim_t room;  // the limit after the giver
    int error;
    size_t size;  // of the file after the write
  } cases[] = {{false, true, 10000, 0, 4000},
               {true, true, 10000, 0, 4000},
               {false, false, 10000, 101, 1000},
               {true, false, 10000, 101, 0},
               {false, true, 2000, 101, 2000}};
  std::vector<uint8_t> data(4000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
  for (const auto& c : cases) {
    std::filesystem::remove(Host("FULL.DAT"));
    const int code = ExitCodeInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 1000;
      setrlimit(RLIMIT_FSIZE, &limit);
      int calls = 0;
      dos_->SetRoomGiver([&] {
        ++calls;
        limit.rlim_cur = c.room;
        setrlimit(RLIMIT_FSIZE, &limit);
        return c.gives;
      });
      int handle = -1;
      if (dos_->Create("C:\\FULL.DAT", handle) != DosError::None) return 255;
      uint32_t at = 0;
      const DosError error = c.append ? dos_->Append(handle, data, at) : dos_->Write(handle, data);
      IgnoreDosError(dos_->Close(handle));
      return calls == 1 ? ErrorNumber(error) : 254;
    });
    const std::string which = std::string(c.append ? "append" : "write") + (c.gives ? ", room given" : "");
    EXPECT_EQ(code, c.error) << which;
    const std::string file = Read("FULL.DAT");
    EXPECT_EQ(file.size(), c.size) << which;
    EXPECT_TRUE(file == std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(file.size()))) << which;
  }
}

TEST_F(DosHandlesTest, BreakEndsTheRunAtTheNextFileCall) {
  Write("F.TXT", "x");
  RequestBreak();
  int handle = -1;
  try {
    IgnoreDosError(dos_->Open("C:\\F.TXT", FileAccess::Read, handle));
    ADD_FAILURE() << "the break did not end the run";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, kBreakExitCode);
  }
  EXPECT_FALSE(BreakRequested());
  EXPECT_EQ(dos_->Open("C:\\F.TXT", FileAccess::Read, handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
}

class DosNamesOpsTest : public DosOnTempDrive {};

TEST_F(DosNamesOpsTest, Attributes) {
  Write("PUB/FILE.TXT", "x");
  Write("PUB/RO.TXT", "x");
  ASSERT_EQ(chmod(Host("PUB/RO.TXT").c_str(), 0444), 0);
  struct Case {
    std::string path;
    DosError error;
    uint8_t attributes;
  };
  const Case cases[] = {
      {"C:\\PUB\\FILE.TXT", DosError::None, kAttrArchive},
      {"C:\\PUB\\RO.TXT", DosError::None, kAttrArchive | kAttrReadOnly},
      {"C:\\PUB", DosError::None, kAttrDirectory},
      {"C:\\PUB\\.", DosError::None, kAttrDirectory},
      {"C:\\", DosError::None, kAttrDirectory},
      {"C:\\.", DosError::None, kAttrDirectory},
      {"C:\\..", DosError::None, kAttrDirectory},
      {"C:\\PUB\\FILE.TXT\\.", DosError::PathNotFound, 0},
      {"C:\\PUB\\NONE.TXT", DosError::FileNotFound, 0},
      {"C:\\NONE\\.", DosError::PathNotFound, 0},
      {"C:\\NONE\\FILE.TXT", DosError::PathNotFound, 0},
      {"M:\\PUB\\.", DosError::InvalidDrive, 0},
  };
  for (const Case& c : cases) {
    uint8_t attributes = 0xFF;
    EXPECT_EQ(dos_->GetAttributes(c.path, attributes), c.error) << c.path;
    EXPECT_EQ(attributes, c.attributes) << c.path;
  }
}

TEST_F(DosNamesOpsTest, Delete) {
  Write("GONE.TXT", "x");
  Write("RO.TXT", "x");
  ASSERT_EQ(chmod(Host("RO.TXT").c_str(), 0444), 0);
  temp_.MakeDir("c/DIR");
  EXPECT_EQ(dos_->Delete("C:\\gone.txt"), DosError::None);
  EXPECT_FALSE(temp_.Exists("c/GONE.TXT"));
  EXPECT_EQ(dos_->Delete("C:\\GONE.TXT"), DosError::FileNotFound);
  EXPECT_EQ(dos_->Delete("C:\\RO.TXT"), DosError::AccessDenied);
  EXPECT_TRUE(temp_.Exists("c/RO.TXT"));
  EXPECT_EQ(dos_->Delete("C:\\DIR"), DosError::AccessDenied);
  EXPECT_EQ(dos_->Delete("C:\\NODIR\\X.TXT"), DosError::PathNotFound);
  EXPECT_EQ(dos_->Delete("Z:\\X.TXT"), DosError::InvalidDrive);
}

TEST_F(DosNamesOpsTest, RenameNeverReplaces) {
  Write("OLD.TXT", "old");
  Write("new.txt", "new");  // a DOS name in other letters
  Write("LBL.DAT", "labels");
  temp_.MakeDir("d");
  DriveMap drives;
  drives.Map('C', Host(""));
  drives.Map('D', temp_.Path("d"));
  Dos dos(std::move(drives), clock_);

  EXPECT_EQ(dos.Rename("C:\\OLD.TXT", "C:\\NEW.TXT"), DosError::AccessDenied);
  EXPECT_EQ(dos.Rename("C:\\OLD.TXT", "C:\\LBL.DAT"), DosError::AccessDenied);
  EXPECT_EQ(Read("OLD.TXT"), "old");
  EXPECT_EQ(Read("new.txt"), "new");
  EXPECT_EQ(Read("LBL.DAT"), "labels");

  EXPECT_EQ(dos.Rename("C:\\OLD.TXT", "D:\\OLD.TXT"), DosError::NotSameDevice);
  EXPECT_EQ(dos.Rename("C:\\MISSING.TXT", "C:\\X.TXT"), DosError::FileNotFound);
  EXPECT_EQ(dos.Rename("C:\\OLD.TXT", "C:\\NODIR\\X.TXT"), DosError::PathNotFound);
  EXPECT_EQ(dos.Rename("C:\\OLD.TXT", "C:\\BAD NAME.TXT"), DosError::PathNotFound);

  ASSERT_EQ(dos.Rename("C:\\OLD.TXT", "C:\\renamed.txt"), DosError::None);
  EXPECT_FALSE(temp_.Exists("c/OLD.TXT"));
  EXPECT_EQ(Read("RENAMED.TXT"), "old");
  uint8_t attributes = 0;
  EXPECT_EQ(dos.GetAttributes("C:\\OLD.TXT", attributes), DosError::FileNotFound);
  EXPECT_EQ(dos.GetAttributes("C:\\RENAMED.TXT", attributes), DosError::None);
}

TEST_F(DosNamesOpsTest, CommitDirectory) {
  temp_.MakeDir("c/FBB");
  Write("FBB/F.TXT", "");
  EXPECT_EQ(dos_->CommitDirectory("C:\\FBB"), DosError::None);
  EXPECT_EQ(dos_->CommitDirectory("C:\\"), DosError::None);
  EXPECT_EQ(dos_->CommitDirectory("C:\\NONE"), DosError::PathNotFound);
  EXPECT_EQ(dos_->CommitDirectory("C:\\FBB\\F.TXT"), DosError::PathNotFound);
}

TEST_F(DosNamesOpsTest, FreeSpace) {
  struct statvfs vfs;
  ASSERT_EQ(statvfs(Host("").c_str(), &vfs), 0);
  const int64_t free_bytes = dos_->FreeSpace(3);
  EXPECT_GT(free_bytes, 0);
  // Other programs write meanwhile; the value is the file system's own, in
  // bytes, not one clipped to 2 GB.
  const int64_t expected = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  EXPECT_NEAR(static_cast<double>(free_bytes), static_cast<double>(expected), 64.0 * 1024 * 1024);
  EXPECT_GE(dos_->FreeSpace(0), 0);
  EXPECT_EQ(dos_->FreeSpace(1), -1);
  EXPECT_EQ(dos_->FreeSpace(26), -1);
  EXPECT_EQ(dos_->FreeSpace(27), -1);
}

// A mapped drive whose root is missing or no directory does not exist.
TEST_F(DosNamesOpsTest, FreeSpaceOfADriveWithoutItsDirectory) {
  const std::string file = temp_.WriteFile("plain.txt", "not a directory");
  const std::string roots[] = {temp_.Path("missing"), file};
  for (const std::string& root : roots) {
    DriveMap drives;
    drives.Map('D', root);
    Dos dos(std::move(drives), clock_);
    EXPECT_EQ(dos.FreeSpace(4), -1) << root;
    uint8_t attributes = 0;
    EXPECT_EQ(dos.GetAttributes("D:\\X", attributes), DosError::InvalidDrive) << root;
  }
}

class DosProgramTest : public DosOnTempDrive {};

TEST_F(DosProgramTest, ProgramPathAndParameters) {
  temp_.MakeDir("c/BIN");
  dos_->SetCommandLine(Host("BIN/vorlane"), {"debug", "caf\xC3\xA9", "\xE2\x82\xAC"});
  EXPECT_EQ(dos_->ProgramPath(), "C:\\BIN\\VORLANE.EXE");
  EXPECT_EQ(dos_->ParamCount(), 3);
  EXPECT_EQ(dos_->ParamStr(1), "debug");
  EXPECT_EQ(dos_->ParamStr(2), "caf\x82");
  EXPECT_EQ(dos_->ParamStr(3), "\xE2\x82\xAC") << "kept as raw bytes";
  EXPECT_EQ(dos_->ParamStr(4), "");

  // Off the mapped drives the program is named by its host directory.
  temp_.MakeDir("bin");
  dos_->SetCommandLine(temp_.Path("bin/vorlane"), {});
  EXPECT_EQ(dos_->ProgramPath(), temp_.Path("bin/VORLANE.EXE"));
  EXPECT_EQ(dos_->ParamCount(), 0);
  EXPECT_EQ(dos_->ParamStr(1), "");
}

TEST_F(DosProgramTest, Environment) {
  setenv("VORLANE_TEST_FBB", "C:\\FBB\\caf\xC3\xA9", 1);
  unsetenv("VORLANE_TEST_UNSET");
  EXPECT_EQ(dos_->GetEnv("VORLANE_TEST_FBB"), "C:\\FBB\\caf\x82");
  EXPECT_EQ(dos_->GetEnv("VORLANE_TEST_UNSET"), "");
  unsetenv("VORLANE_TEST_FBB");
}

TEST_F(DosProgramTest, MemoryBlocksComeFromOneArena) {
  dos_->SetFreeMemory(0x10000 + 32);
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  uint8_t* third = nullptr;
  ASSERT_EQ(dos_->AllocateParagraphs(0x1000, first), DosError::None);  // 64 KB
  ASSERT_NE(first, nullptr);
  first[0] = 1;
  first[0xFFFF] = 2;
  EXPECT_EQ(dos_->AllocateParagraphs(3, second), DosError::InsufficientMemory);
  EXPECT_EQ(second, nullptr);
  ASSERT_EQ(dos_->AllocateParagraphs(2, third), DosError::None);
  EXPECT_EQ(third, first + 0x10000);
  EXPECT_EQ(dos_->AllocateParagraphs(1, second), DosError::InsufficientMemory);
  EXPECT_EQ(dos_->AllocateParagraphs(0xFFFFFFFFu, second), DosError::InsufficientMemory);
}

}  // namespace
}  // namespace vorlane
