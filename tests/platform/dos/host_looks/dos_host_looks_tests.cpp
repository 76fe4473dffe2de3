// How many times the host is asked for a file's status when a folder's
// files are listed and some are read for their contents, and what a file
// swapped for something else between the search and its open gives.
//
// This program counts the host's status calls of its whole process: each of
// the C library's stat functions is taken over here and passed on to the
// library's own. It is a test program of its own, so that no other test runs
// under the count.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_test_drive.h"

namespace {

std::atomic<int> stat_calls{0};

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* st) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  ++stat_calls;
  return next(path, st);
}

int lstat(const char* path, struct stat* st) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  ++stat_calls;
  return next(path, st);
}

int fstat(int fd, struct stat* st) {
  static const auto next = Next<int (*)(int, struct stat*)>("fstat");
  ++stat_calls;
  return next(fd, st);
}

int fstatat(int dir_fd, const char* path, struct stat* st, int flags) {
  static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  ++stat_calls;
  return next(dir_fd, path, st, flags);
}

}  // extern "C"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;

constexpr uint8_t kFiles = kAttrArchive;

class DosHostLooksTest : public DosOnTempDrive {
 protected:
  DosHostLooksTest() {
    for (const char* name : {"A.ZIP", "B.ARJ", "C.ZIP", "D.GIF"}) Write(std::string("PUB/") + name, "header bytes");
    for (const char* name : {"E.TXT", "F.DOC", "G"}) Write(std::string("PUB/") + name, "text");
  }

  // Reads the first bytes of a file, as a description does; its size as the
  // open handle sees it, when asked for.
  DosError ReadHead(const std::string& dos_path, uint32_t* size = nullptr) {
    int handle = -1;
    if (DosError error = dos_->Open(dos_path, FileAccess::Read, handle); error != DosError::None) return error;
    uint8_t head[128];
    size_t bytes_read = 0;
    EXPECT_EQ(dos_->Read(handle, head, bytes_read), DosError::None);
    if (size != nullptr) {
      EXPECT_EQ(dos_->Size(handle, *size), DosError::None);
    }
    EXPECT_EQ(dos_->Close(handle), DosError::None);
    return DosError::None;
  }

  // The host's status calls of one walk over C:\PUB in a pass whose first
  // search has read the folder: every archive and GIF read for its head,
  // then every file's size and date asked.
  int LooksOfAWalk(SearchLook look, int& files, int& read) {
    const DosPass pass(*dos_);
    SearchRec rec;
    EXPECT_EQ(dos_->FindFirst("C:\\PUB\\*.*", kFiles, rec, look), DosError::None);
    const int before = stat_calls.load();
    DosError error = dos_->FindFirst("C:\\PUB\\*.*", kFiles, rec, look);
    files = read = 0;
    for (; error == DosError::None; error = dos_->FindNext(rec)) {
      ++files;
      const std::string ending =
          rec.name.substr(rec.name.find('.') == std::string::npos ? rec.name.size() : rec.name.find('.'));
      if (ending == ".ZIP" || ending == ".ARJ" || ending == ".GIF") {
        EXPECT_EQ(ReadHead("C:\\PUB\\" + rec.name), DosError::None);
        ++read;
      }
      EXPECT_TRUE(rec.Present()) << rec.name;
      EXPECT_EQ(rec.size(),
                rec.name.ends_with(".ZIP") || rec.name.ends_with(".ARJ") || rec.name.ends_with(".GIF") ? 12u : 4u)
          << rec.name;
      EXPECT_GT(rec.time().year, 1980) << rec.name;
      EXPECT_EQ(rec.attributes(), kAttrArchive) << rec.name;
    }
    return stat_calls.load() - before;
  }
};

// A file read for its contents is looked at once, by the open that reads it
// (whose look at the open descriptor is the one that cannot be fooled); the
// search takes that look as the entry's. Every other file is looked at once
// when its size is asked. A search that looks at hand-out costs the files
// it reads a second look.
TEST_F(DosHostLooksTest, EveryFileOfAFolderIsLookedAtOnceWhenTheCallerLooks) {
  int files = 0, read = 0;
  EXPECT_EQ(LooksOfAWalk(SearchLook::ByCaller, files, read), files);
  EXPECT_EQ(files, 7);
  EXPECT_EQ(read, 4);
  EXPECT_EQ(LooksOfAWalk(SearchLook::AtHandOut, files, read), files + read);
}

// A file's name taken when the search began and something else in its place
// when the program opens it: the open refuses what is not a regular file, and
// the entry is not there (no size, no date from it), so the caller passes it
// over as a search looking at hand-out would have. A link to a file, or a
// file rewritten meanwhile, is the file the open read: its size is the one
// the open handle has.
TEST_F(DosHostLooksTest, AFileSwappedBetweenTheSearchAndItsOpenIsRefusedOrSeenAsOpened) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> swap;
    bool opens;
    uint32_t size;  // when it opens
  };
  const std::string target = Write("OTHER.BIN", "twenty bytes of data");
  const std::vector<Case> cases = {
      {"removed", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }, false, 0},
      {"a FIFO",
       [](const std::string& path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       },
       false, 0},
      {"a directory",
       [](const std::string& path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
       },
       false, 0},
      {"a link to a FIFO",
       [&](const std::string& path) {
         ASSERT_EQ(mkfifo(Host("FIFO").c_str(), 0644), 0);
         std::filesystem::remove(path);
         std::filesystem::create_symlink(Host("FIFO"), path);
       },
       false, 0},
      {"a broken link",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("gone", path);
       },
       false, 0},
      {"a link to a file",
       [&](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink(target, path);
       },
       true, 20},
      {"a longer file", [&](const std::string&) { Write("PUB/X.ZIP", "a longer header than before"); }, true, 27},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove_all(Host("PUB/X.ZIP"));
    std::filesystem::remove(Host("FIFO"));
    Write("PUB/X.ZIP", "header bytes");
    SearchRec rec;
    ASSERT_EQ(dos_->FindFirst("C:\\PUB\\X.ZIP", kFiles, rec, SearchLook::ByCaller), DosError::None);
    ASSERT_EQ(rec.name, "X.ZIP");
    test.swap(Host("PUB/X.ZIP"));
    uint32_t opened_size = 0;
    const DosError opened = ReadHead("C:\\PUB\\X.ZIP", &opened_size);
    EXPECT_EQ(opened == DosError::None, test.opens);
    EXPECT_EQ(rec.Present(), test.opens);
    EXPECT_EQ(rec.size(), test.size);
    if (test.opens) {
      EXPECT_EQ(rec.size(), opened_size);
    } else {
      EXPECT_EQ(rec.time().year, 1980);
    }
  }
}

// What the open saw stays the entry's: a file put in its place after it was
// read changes nothing of the line that describes what was read.
TEST_F(DosHostLooksTest, AFileReplacedAfterItsOpenKeepsWhatTheOpenSaw) {
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\A.ZIP", kFiles, rec, SearchLook::ByCaller), DosError::None);
  ASSERT_EQ(ReadHead("C:\\PUB\\A.ZIP"), DosError::None);
  ASSERT_EQ(unlink(Host("PUB/A.ZIP").c_str()), 0);
  ASSERT_EQ(mkdir(Host("PUB/A.ZIP").c_str(), 0755), 0);
  EXPECT_TRUE(rec.Present());
  EXPECT_EQ(rec.size(), 12u);
  EXPECT_EQ(rec.attributes(), kAttrArchive);
}

// Only the search's current entry takes an open's look: a file opened
// that is not it (another file, one of another folder) leaves the entry to
// be looked at itself.
TEST_F(DosHostLooksTest, AnOpenOfAnotherFileIsNotTheEntrysLook) {
  Write("ELSE/A.ZIP", "another file, other size");
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\A.ZIP", kFiles, rec, SearchLook::ByCaller), DosError::None);
  ASSERT_EQ(ReadHead("C:\\ELSE\\A.ZIP"), DosError::None);
  ASSERT_EQ(ReadHead("C:\\PUB\\E.TXT"), DosError::None);
  Write("PUB/A.ZIP", "now three bytes longer");
  EXPECT_TRUE(rec.Present());
  EXPECT_EQ(rec.size(), 22u);
}

}  // namespace
}  // namespace vorlane
