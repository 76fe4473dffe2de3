// Directory search: order, attribute filters, patterns, what DOS cannot see,
// sizes and dates as a directory entry shows them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_drive.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Entry {
  std::string name;
  uint8_t attributes;
  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out) {
  *out << '"' << entry.name << "\" " << std::hex << int(entry.attributes);
}

class DosSearchTest : public DosOnTempDrive {
 protected:
  DosSearchTest() {
    Write("PUB/b.txt", "bb");
    Write("PUB/A.TXT", "a");
    Write("PUB/_X.TXT", "");
    Write("PUB/\xC3\x89T\xC3\x89.TXT", "");  // ÉTÉ: bytes 90h, above every ASCII name
    Write("PUB/README", "readme");
    Write("PUB/ZIP.ZIP", "");
    Write("PUB/Long File Name.txt", "long");
    Write("PUB/.listing", "hidden");
    temp_.MakeDir("c/PUB/SUB");
    temp_.MakeDir("c/PUB/AREA.OLD");
    Write("ROOT.TXT", "");
    EXPECT_EQ(mkfifo(Host("PUB/FIFO.TXT").c_str(), 0644), 0);
    std::filesystem::create_symlink("gone", Host("PUB/BROKEN.TXT"));
  }

  // Every entry a search returns, or the search's error when there is none.
  std::vector<Entry> Search(std::string_view pattern, uint8_t attributes, DosError* first_error = nullptr) {
    std::vector<Entry> found;
    SearchRec rec;
    DosError error = dos_->FindFirst(pattern, attributes, rec);
    if (first_error) *first_error = error;
    if (error != DosError::None) return found;
    while (error == DosError::None) {
      found.push_back({rec.name, rec.attributes()});
      error = dos_->FindNext(rec);
    }
    EXPECT_EQ(error, DosError::NoMoreFiles) << pattern;
    return found;
  }
};

TEST_F(DosSearchTest, DotEntriesFirstThenByteOrder) {
  const std::vector<Entry> expected = {
      {".", kAttrDirectory},        {"..", kAttrDirectory},          {"A.TXT", kAttrArchive},
      {"AREA.OLD", kAttrDirectory}, {"B.TXT", kAttrArchive},         {"LON~04ZC.TXT", kAttrArchive},
      {"README", kAttrArchive},     {"SUB", kAttrDirectory},         {"ZIP.ZIP", kAttrArchive},
      {"_X.TXT", kAttrArchive},     {"\x90T\x90.TXT", kAttrArchive},
  };
  EXPECT_EQ(Search("C:\\PUB\\*.*", kAttrDirectory), expected);
  EXPECT_EQ(Search("c:/pub/*.*", kAttrDirectory | kAttrArchive), expected);
}

TEST_F(DosSearchTest, DirectoriesOnlyWithTheDirectoryAttribute) {
  const std::vector<Entry> files = {
      {"A.TXT", kAttrArchive},   {"B.TXT", kAttrArchive},  {"LON~04ZC.TXT", kAttrArchive},  {"README", kAttrArchive},
      {"ZIP.ZIP", kAttrArchive}, {"_X.TXT", kAttrArchive}, {"\x90T\x90.TXT", kAttrArchive},
  };
  EXPECT_EQ(Search("C:\\PUB\\*.*", kAttrArchive), files);
  EXPECT_EQ(Search("C:\\PUB\\*.*", 0), files);
  EXPECT_EQ(Search("C:\\PUB\\*.*", kAttrReadOnly | kAttrHidden | kAttrSystem), files);
}

TEST_F(DosSearchTest, DriveRootHasNoDotEntries) {
  const std::vector<Entry> expected = {{"PUB", kAttrDirectory}, {"ROOT.TXT", kAttrArchive}};
  EXPECT_EQ(Search("C:\\*.*", kAttrDirectory), expected);
  EXPECT_EQ(Search("C:*.*", kAttrDirectory), expected);
  EXPECT_EQ(Search("C:\\PUB\\..\\..\\*.*", kAttrDirectory), expected);
}

TEST_F(DosSearchTest, Patterns) {
  struct Case {
    std::string pattern;
    uint8_t attributes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"C:\\PUB\\*.TXT", 0, {"A.TXT", "B.TXT", "LON~04ZC.TXT", "_X.TXT", "\x90T\x90.TXT"}},
      {"C:\\PUB\\?.TXT", 0, {"A.TXT", "B.TXT"}},
      {"C:\\PUB\\*", kAttrDirectory, {".", "..", "README", "SUB"}},
      {"C:\\PUB\\*.OLD", kAttrDirectory, {"AREA.OLD"}},
      {"C:\\PUB\\b.TXT", 0, {"B.TXT"}},
      {"C:\\PUB\\LON~04ZC.TXT", 0, {"LON~04ZC.TXT"}},
      {"C:\\PUB\\\x82T\x82.*", 0, {"\x90T\x90.TXT"}},  // lower-case é finds É
      {"C:\\PUB\\SUB\\*.*", kAttrDirectory, {".", ".."}},
      {"C:\\PUB\\.", kAttrDirectory, {"."}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Entry& entry : Search(c.pattern, c.attributes)) names.push_back(entry.name);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
}

TEST_F(DosSearchTest, WhatDosCannotSeeIsNeverListed) {
  for (const Entry& entry : Search("C:\\PUB\\*.*", kAttrDirectory)) {
    EXPECT_NE(entry.name, ".LISTING");
    EXPECT_NE(entry.name, "FIFO.TXT");
    EXPECT_NE(entry.name, "BROKEN.TXT");
  }
  DosError error;
  EXPECT_TRUE(Search("C:\\PUB\\FIFO.TXT", 0, &error).empty());
  EXPECT_EQ(error, DosError::NoMoreFiles);
}

// The names are taken when the search starts; what each one is comes from
// when it is handed out, and a file search still hands out files only.
TEST_F(DosSearchTest, AFileReplacedByADirectoryDuringASearchForFilesIsPassedOver) {
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\*.TXT", 0, rec), DosError::None);
  EXPECT_EQ(rec.name, "A.TXT");
  ASSERT_EQ(unlink(Host("PUB/b.txt").c_str()), 0);
  ASSERT_EQ(mkdir(Host("PUB/b.txt").c_str(), 0755), 0);
  std::vector<Entry> rest;
  while (dos_->FindNext(rec) == DosError::None) rest.push_back({rec.name, rec.attributes()});
  const std::vector<Entry> files = {
      {"LON~04ZC.TXT", kAttrArchive}, {"_X.TXT", kAttrArchive}, {"\x90T\x90.TXT", kAttrArchive}};
  EXPECT_EQ(rest, files);
}

// A search that takes directories says what each entry is from the
// folder's listing; a file's size, date and attributes are read from the
// host only when asked for, so a caller that wants the folders alone costs
// no look at any file.
TEST_F(DosSearchTest, ASearchForFoldersReadsAFilesDetailsWhenTheyAreAskedFor) {
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\*.*", kAttrDirectory, rec), DosError::None);
  while (rec.name != "A.TXT") ASSERT_EQ(dos_->FindNext(rec), DosError::None);
  EXPECT_FALSE(rec.IsDirectory());
  ASSERT_EQ(chmod(Host("PUB/A.TXT").c_str(), 0444), 0);  // after the entry was handed out
  ASSERT_EQ(truncate(Host("PUB/A.TXT").c_str(), 7), 0);
  EXPECT_EQ(rec.attributes(), kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(rec.size(), 7u);

  // The next entry is a folder: known as one without a look.
  ASSERT_EQ(dos_->FindNext(rec), DosError::None);
  EXPECT_EQ(rec.name, "AREA.OLD");
  EXPECT_TRUE(rec.IsDirectory());
  ASSERT_EQ(rmdir(Host("PUB/AREA.OLD").c_str()), 0);
  EXPECT_EQ(rec.attributes(), kAttrDirectory);

  // A file gone before anyone asked shows nothing of itself.
  ASSERT_EQ(dos_->FindNext(rec), DosError::None);
  EXPECT_EQ(rec.name, "B.TXT");
  ASSERT_EQ(unlink(Host("PUB/b.txt").c_str()), 0);
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(rec.attributes(), kAttrArchive);
  EXPECT_EQ(rec.time().year, 1980);
}

// Links are followed: a link to a folder is a folder, one to a file a file
// (with the file's size), a broken one is not there, in searches for files
// and for folders alike.
TEST_F(DosSearchTest, LinksAreSearchedAsWhatTheyLeadTo) {
  std::filesystem::create_symlink("SUB", Host("PUB/TOSUB"));
  std::filesystem::create_symlink("README", Host("PUB/TOREAD.ME"));
  const std::vector<Entry> files = {{"TOREAD.ME", kAttrArchive}};
  EXPECT_EQ(Search("C:\\PUB\\TO*.*", kAttrDirectory),
            (std::vector<Entry>{{"TOREAD.ME", kAttrArchive}, {"TOSUB", kAttrDirectory}}));
  EXPECT_EQ(Search("C:\\PUB\\TO*.*", 0), files);
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\TOREAD.ME", kAttrDirectory, rec), DosError::None);
  EXPECT_EQ(rec.size(), 6u);
  EXPECT_EQ(Search("C:\\PUB\\TOSUB\\*.*", kAttrDirectory),
            (std::vector<Entry>{{".", kAttrDirectory}, {"..", kAttrDirectory}}));
}

TEST_F(DosSearchTest, Errors) {
  struct Case {
    std::string pattern;
    DosError error;
  };
  const Case cases[] = {
      {"C:\\PUB\\*.EXE", DosError::NoMoreFiles},
      {"C:\\PUB\\SUB\\*.*", DosError::NoMoreFiles},  // without 10h: no "." either
      {"C:\\NONE\\*.*", DosError::PathNotFound},
      {"C:\\PUB\\A.TXT\\*.*", DosError::PathNotFound},
      {"C:\\NONE\\DEEPER\\*.*", DosError::PathNotFound},
      {"X:\\*.*", DosError::InvalidDrive},
  };
  for (const Case& c : cases) {
    DosError error;
    EXPECT_TRUE(Search(c.pattern, 0, &error).empty()) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  SearchRec never_started;
  EXPECT_EQ(dos_->FindNext(never_started), DosError::NoMoreFiles);
}

TEST_F(DosSearchTest, ReadOnlyFilesAreNormalFiles) {
  ASSERT_EQ(chmod(Host("PUB/A.TXT").c_str(), 0444), 0);
  const auto found = Search("C:\\PUB\\A.TXT", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].attributes, kAttrArchive | kAttrReadOnly);
}

TEST_F(DosSearchTest, SizeAndDateAsTheEntryHoldsThem) {
  // 2021-06-15 13:45:31 local time: the entry holds 13:45:30.
  tm local{};
  local.tm_year = 121;
  local.tm_mon = 5;
  local.tm_mday = 15;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 31;
  local.tm_isdst = -1;
  const time_t odd_second = mktime(&local);

  struct Case {
    time_t modified;
    DosDateTime expected;
  };
  const Case cases[] = {
      {odd_second, {2021, 6, 15, 13, 45, 30}},
      {0, {1980, 1, 1, 0, 0, 0}},                  // before DOS's first day
      {253402300799, {2107, 12, 31, 23, 59, 58}},  // year 9999: after its last
  };
  for (const Case& c : cases) {
    const timespec times[2] = {{c.modified, 0}, {c.modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("PUB/b.txt").c_str(), times, 0), 0);
    SearchRec rec;
    ASSERT_EQ(dos_->FindFirst("C:\\PUB\\B.TXT", 0, rec), DosError::None);
    EXPECT_EQ(rec.size(), 2u);
    const DosDateTime t = rec.time();
    EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
              std::vector<int>({c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                                c.expected.second}))
        << c.modified;
  }
}

TEST_F(DosSearchTest, FilesBeyond4GbShowTheLargestSize) {
  const int fd = open(Host("PUB/HUGE.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5'000'000'000LL), 0);  // sparse
  close(fd);
  SearchRec rec;
  ASSERT_EQ(dos_->FindFirst("C:\\PUB\\HUGE.DAT", 0, rec), DosError::None);
  EXPECT_EQ(rec.size(), 0xFFFFFFFFu);
}

TEST_F(DosSearchTest, FileOpenForWritingShowsItsSizeAtOpening) {
  auto shown_size = [&](const char* pattern) {
    SearchRec rec;
    EXPECT_EQ(dos_->FindFirst(pattern, 0, rec), DosError::None) << pattern;
    return rec.size();
  };
  // Created: the entry says 0 until the file is closed.
  int list = -1;
  ASSERT_EQ(dos_->Create("C:\\PUB\\ALLFILES.TXT", list), DosError::None);
  ASSERT_EQ(dos_->Write(list, Bytes("12345")), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALLFILES.TXT"), 0u);
  ASSERT_EQ(dos_->Commit(list), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALL*.*"), 0u);
  ASSERT_EQ(dos_->Close(list), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALLFILES.TXT"), 5u);

  // Opened for writing: the size it had then; a reader changes nothing.
  int reader = -1, writer = -1;
  ASSERT_EQ(dos_->Open("C:\\PUB\\ALLFILES.TXT", FileAccess::Read, reader), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALLFILES.TXT"), 5u);
  ASSERT_EQ(dos_->Open("C:\\PUB\\ALLFILES.TXT", FileAccess::ReadWrite, writer), DosError::None);
  ASSERT_EQ(dos_->Seek(writer, 5), DosError::None);
  ASSERT_EQ(dos_->Write(writer, Bytes("67890")), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALLFILES.TXT"), 5u);
  // Through another name of the same host file too (a hard link).
  ASSERT_EQ(link(Host("PUB/ALLFILES.TXT").c_str(), Host("PUB/SAME.TXT").c_str()), 0);
  EXPECT_EQ(shown_size("C:\\PUB\\SAME.TXT"), 5u);
  ASSERT_EQ(dos_->Close(writer), DosError::None);
  EXPECT_EQ(shown_size("C:\\PUB\\ALLFILES.TXT"), 10u);
  ASSERT_EQ(dos_->Close(reader), DosError::None);
}

TEST_F(DosSearchTest, NewFilesOfTheProgramAreSeenAtOnce) {
  // The listing is cached; the program's own create and rename must show.
  EXPECT_TRUE(Search("C:\\PUB\\NEW*.*", 0).empty());
  int handle = -1;
  ASSERT_EQ(dos_->Create("C:\\PUB\\NEW.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(Search("C:\\PUB\\NEW*.*", 0), (std::vector<Entry>{{"NEW.TXT", kAttrArchive}}));
  ASSERT_EQ(dos_->Rename("C:\\PUB\\NEW.TXT", "C:\\PUB\\NEWER.TXT"), DosError::None);
  EXPECT_EQ(Search("C:\\PUB\\NEW*.*", 0), (std::vector<Entry>{{"NEWER.TXT", kAttrArchive}}));
  ASSERT_EQ(dos_->Delete("C:\\PUB\\NEWER.TXT"), DosError::None);
  EXPECT_TRUE(Search("C:\\PUB\\NEW*.*", 0).empty());
}

}  // namespace
}  // namespace vorlane
