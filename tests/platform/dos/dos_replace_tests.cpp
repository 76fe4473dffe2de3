// Files replaced whole (dos_replace.cpp): a replacement written beside its
// target is what every call naming the target reaches, a search shows it
// under the target's name with the size it had when it was created while it
// is open, and it takes the target's place only when it is committed; the
// end of the Dos removes one that never was. A second name for a file, and
// a rename over one.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "dos_test_drive.h"
#include "platform/dos/dos_files.h"

namespace vorlane {
namespace {

using testing::DosOnTempDrive;
using testing::SearchNames;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The host names in a folder of drive C:, hidden ones included.
std::vector<std::string> HostNames(const testing::TempDir& temp, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path("c/" + folder))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ReplacementTest : public DosOnTempDrive {
 protected:
  SearchRec Find(std::string_view pattern) {
    SearchRec rec;
    EXPECT_EQ(dos_->FindFirst(pattern, kAttrArchive, rec), DosError::None) << pattern;
    return rec;
  }
};

TEST_F(ReplacementTest, TheReplacementStandsInForTheListUntilItIsCommitted) {
  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  Write("YAPP/A.TXT", "a");
  int handle = -1;
  ASSERT_EQ(dos_->CreateReplacement("C:\\YAPP\\ALLFILES.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("today's list, longer")), DosError::None);
  // The search shows it under the list's name, 0 bytes while it is open,
  // and nothing else: the hidden name never appears.
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\*.*", kAttrArchive), (std::vector<std::string>{"A.TXT", "ALLFILES.TXT"}));
  EXPECT_EQ(Find("C:\\YAPP\\ALLFILES.TXT").size(), 0u);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "yesterday's list");  // the old one untouched
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(Find("C:\\YAPP\\ALLFILES.TXT").size(), 20u);

  // What names the list reaches the replacement: the size patch opens it.
  ByteFile patch(*dos_);
  ASSERT_EQ(patch.Open("c:\\yapp\\allfiles.txt", FileAccess::ReadWrite), DosError::None);
  ASSERT_EQ(patch.Write(Bytes("TODAY")), DosError::None);
  ASSERT_EQ(patch.Close(), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "yesterday's list");

  ASSERT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "TODAY's list, longer");
  EXPECT_EQ(HostNames(temp_, "YAPP"), (std::vector<std::string>{"A.TXT", "ALLFILES.TXT"}));
}

TEST_F(ReplacementTest, AFirstListAppearsUnderItsNameInItsPlaceByName) {
  Write("YAPP/B.TXT", "b");
  Write("YAPP/Z.TXT", "z");
  TextFile list(*dos_);
  ASSERT_EQ(list.CreateReplacement("C:\\YAPP\\allfiles.txt"), DosError::None);
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\*.*", kAttrArchive),
            (std::vector<std::string>{"ALLFILES.TXT", "B.TXT", "Z.TXT"}));
  ASSERT_EQ(list.WriteLine("the list"), DosError::None);
  ASSERT_EQ(list.Close(), DosError::None);
  EXPECT_FALSE(temp_.Exists("c/YAPP/ALLFILES.TXT"));
  ASSERT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "the list\r\n");
}

// A folder whose flush was put off is flushed by the next commit, before
// the rename; one that cannot be flushed (here: gone meanwhile) fails that
// commit and every later one, and the lists stay as they were.
TEST_F(ReplacementTest, APutOffFolderFlushGoesWithTheNextCommit) {
  temp_.MakeDir("c/FBB");
  temp_.MakeDir("c/GONE");
  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  const auto write_list = [&](std::string_view path) {
    int handle = -1;
    ASSERT_EQ(dos_->CreateReplacement(path, handle), DosError::None);
    ASSERT_EQ(dos_->Write(handle, Bytes("today's list")), DosError::None);
    ASSERT_EQ(dos_->Close(handle), DosError::None);
  };
  EXPECT_EQ(dos_->CommitDirectoryLater("C:\\NONE"), DosError::PathNotFound);
  ASSERT_EQ(dos_->CommitDirectoryLater("C:\\FBB"), DosError::None);
  write_list("C:\\YAPP\\ALLFILES.TXT");
  ASSERT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "today's list");

  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  ASSERT_EQ(dos_->CommitDirectoryLater("C:\\GONE"), DosError::None);
  std::filesystem::remove(temp_.Path("c/GONE"));
  for (const char* list : {"C:\\YAPP\\ALLFILES.TXT", "C:\\YAPP\\NEWFILES.TXT"}) {
    write_list(list);
    EXPECT_NE(dos_->CommitReplacement(list), DosError::None) << list;
  }
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "yesterday's list");
  EXPECT_FALSE(temp_.Exists("c/YAPP/NEWFILES.TXT"));
}

TEST_F(ReplacementTest, AReplacementNeverCommittedIsGoneWithTheDosAndTheListStays) {
  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  int handle = -1;
  ASSERT_EQ(dos_->CreateReplacement("C:\\YAPP\\ALLFILES.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("half a li")), DosError::None);
  dos_.reset();
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "yesterday's list");
  EXPECT_EQ(HostNames(temp_, "YAPP"), std::vector<std::string>{"ALLFILES.TXT"});
}

TEST_F(ReplacementTest, OneAKilledRunLeftIsReplacedAndNeverListed) {
  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  Write("YAPP/.ALLFILES.TXT.vorlane-new", "what a killed run wrote");
  EXPECT_EQ(SearchNames(*dos_, "C:\\YAPP\\*.*", kAttrArchive), std::vector<std::string>{"ALLFILES.TXT"});
  int handle = -1;
  ASSERT_EQ(dos_->CreateReplacement("C:\\YAPP\\ALLFILES.TXT", handle), DosError::None);
  ASSERT_EQ(dos_->Write(handle, Bytes("new")), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  ASSERT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "new");
  EXPECT_EQ(HostNames(temp_, "YAPP"), std::vector<std::string>{"ALLFILES.TXT"});
}

TEST_F(ReplacementTest, TheRulesOfCreateHoldForTheTarget) {
  Write("YAPP/READONLY.TXT", "keep");
  chmod(Host("YAPP/READONLY.TXT").c_str(), 0444);
  temp_.MakeDir("c/YAPP/FOLDER");
  Write("elsewhere.txt", "not to be touched");
  ASSERT_EQ(symlink(Host("elsewhere.txt").c_str(), Host("YAPP/LINK.TXT").c_str()), 0);
  int handle = -1;
  EXPECT_EQ(dos_->CreateReplacement("C:\\YAPP\\READONLY.TXT", handle), DosError::AccessDenied);
  EXPECT_EQ(dos_->CreateReplacement("C:\\YAPP\\FOLDER", handle), DosError::AccessDenied);
  EXPECT_EQ(dos_->CreateReplacement("C:\\YAPP\\LINK.TXT", handle), DosError::AccessDenied);
  EXPECT_EQ(dos_->CreateReplacement("C:\\NOWHERE\\LIST.TXT", handle), DosError::PathNotFound);
  EXPECT_EQ(dos_->CreateReplacement("C:\\YAPP\\BAD|NAME.TXT", handle), DosError::PathNotFound);
  EXPECT_EQ(dos_->CommitReplacement("C:\\YAPP\\READONLY.TXT"), DosError::FileNotFound) << "none was made";
  EXPECT_EQ(Read("elsewhere.txt"), "not to be touched");
}

// The question --check asks answers as the write would: for a list
// replaced whole, what CreateReplacement meets; for a file written in
// place, what an open for writing meets. Nothing is made by asking.
TEST_F(ReplacementTest, CheckWritableAnswersAsTheWriteWould) {
  Write("YAPP/READONLY.TXT", "keep");
  chmod(Host("YAPP/READONLY.TXT").c_str(), 0444);
  Write("YAPP/ALLFILES.TXT", "old");
  temp_.MakeDir("c/YAPP/FOLDER");
  Write("elsewhere.txt", "not to be touched");
  ASSERT_EQ(symlink(Host("elsewhere.txt").c_str(), Host("YAPP/LINK.TXT").c_str()), 0);
  for (const char* path : {"C:\\YAPP\\READONLY.TXT", "C:\\YAPP\\FOLDER", "C:\\YAPP\\LINK.TXT", "C:\\NOWHERE\\LIST.TXT",
                           "C:\\YAPP\\BAD|NAME.TXT", "C:\\YAPP\\ALLFILES.TXT", "C:\\YAPP\\NEW.TXT", "Q:\\LIST.TXT"}) {
    const auto names_before = HostNames(temp_, "YAPP");
    const DosError replaced = dos_->CheckWritable(path, WritableAs::Replaced);
    const DosError in_place = dos_->CheckWritable(path, WritableAs::InPlace);
    EXPECT_EQ(HostNames(temp_, "YAPP"), names_before) << path << ": the question made something";
    RecordFile opened(*dos_, 160);
    EXPECT_EQ(in_place, opened.Open(path)) << path;
    IgnoreDosError(opened.Close());
    int handle = -1;
    EXPECT_EQ(replaced, dos_->CreateReplacement(path, handle)) << path;
    if (handle >= 0) {
      EXPECT_EQ(dos_->Close(handle), DosError::None);
    }
  }
  EXPECT_EQ(Read("elsewhere.txt"), "not to be touched");
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "old");
  // A file opened for reading only is read, and never written through.
  RecordFile read_only(*dos_, 4);
  ASSERT_EQ(read_only.OpenRead("C:\\YAPP\\READONLY.TXT"), DosError::None);
  std::array<uint8_t, 4> record{};
  EXPECT_EQ(read_only.Read(record), DosError::None);
  EXPECT_EQ(read_only.Write(record), DosError::AccessDenied);
  EXPECT_EQ(Read("YAPP/READONLY.TXT"), "keep");
}

TEST_F(ReplacementTest, TheListKeepsItsPermissions) {
  Write("YAPP/ALLFILES.TXT", "old");
  chmod(Host("YAPP/ALLFILES.TXT").c_str(), 0640);
  TextFile list(*dos_);
  ASSERT_EQ(list.CreateReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  ASSERT_EQ(list.Close(), DosError::None);
  ASSERT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  struct stat st;
  ASSERT_EQ(stat(Host("YAPP/ALLFILES.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ReplacementTest, AFailedCommitLeavesTheOldFile) {
  Write("YAPP/ALLFILES.TXT", "yesterday's list");
  TextFile list(*dos_);
  ASSERT_EQ(list.CreateReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  ASSERT_EQ(list.Close(), DosError::None);
  dos_->faults().Arm(DosOperation::Rename, 1, DosError::DriveNotReady);
  EXPECT_EQ(dos_->CommitReplacement("C:\\YAPP\\ALLFILES.TXT"), DosError::DriveNotReady);
  dos_.reset();
  EXPECT_EQ(Read("YAPP/ALLFILES.TXT"), "yesterday's list");
  EXPECT_EQ(HostNames(temp_, "YAPP"), std::vector<std::string>{"ALLFILES.TXT"});
}

using SecondNameTest = DosOnTempDrive;

TEST_F(SecondNameTest, KeepAsGivesTheFileASecondNameAndNeverReplaces) {
  Write("FBB/YAPPLBL.DAT", "labels");
  ASSERT_EQ(dos_->KeepAs("C:\\FBB\\YAPPLBL.DAT", "C:\\FBB\\YAPPLBL.OLD"), DosError::None);
  struct stat dat, old;
  ASSERT_EQ(stat(Host("FBB/YAPPLBL.DAT").c_str(), &dat), 0);
  ASSERT_EQ(stat(Host("FBB/YAPPLBL.OLD").c_str(), &old), 0);
  EXPECT_EQ(dat.st_ino, old.st_ino);
  // Asked for a copy: the same bytes in a file of its own.
  ASSERT_EQ(dos_->KeepAs("C:\\FBB\\YAPPLBL.DAT", "C:\\FBB\\YAPPLBL.CPY", Dos::KeepKind::Copy), DosError::None);
  struct stat copy;
  ASSERT_EQ(stat(Host("FBB/YAPPLBL.CPY").c_str(), &copy), 0);
  EXPECT_NE(copy.st_ino, dat.st_ino);
  EXPECT_EQ(Read("FBB/YAPPLBL.CPY"), "labels");
  EXPECT_EQ(dos_->KeepAs("C:\\FBB\\YAPPLBL.DAT", "C:\\FBB\\YAPPLBL.OLD"), DosError::AccessDenied);
  EXPECT_EQ(dos_->KeepAs("C:\\FBB\\NONE.DAT", "C:\\FBB\\NONE.OLD"), DosError::FileNotFound);
  EXPECT_EQ(SearchNames(*dos_, "C:\\FBB\\*.*", kAttrArchive),
            (std::vector<std::string>{"YAPPLBL.CPY", "YAPPLBL.DAT", "YAPPLBL.OLD"}));
}

TEST_F(SecondNameTest, RenameOverTakesThePlaceInOneStepButNotOfWhatDosWouldNotDelete) {
  Write("FBB/YAPPLBL.DAT", "old labels");
  Write("FBB/YAPPLBL.NEW", "new labels");
  ASSERT_EQ(dos_->RenameOver("C:\\FBB\\YAPPLBL.NEW", "C:\\FBB\\YAPPLBL.DAT"), DosError::None);
  EXPECT_EQ(Read("FBB/YAPPLBL.DAT"), "new labels");
  EXPECT_FALSE(temp_.Exists("c/FBB/YAPPLBL.NEW"));

  Write("FBB/A.NEW", "a");
  Write("FBB/RO.DAT", "read-only");
  chmod(Host("FBB/RO.DAT").c_str(), 0444);
  temp_.MakeDir("c/FBB/DIR.DAT");
  EXPECT_EQ(dos_->RenameOver("C:\\FBB\\A.NEW", "C:\\FBB\\RO.DAT"), DosError::AccessDenied);
  EXPECT_EQ(dos_->RenameOver("C:\\FBB\\A.NEW", "C:\\FBB\\DIR.DAT"), DosError::AccessDenied);
  EXPECT_EQ(Read("FBB/RO.DAT"), "read-only");
  ASSERT_EQ(dos_->RenameOver("C:\\FBB\\A.NEW", "C:\\FBB\\FRESH.DAT"), DosError::None);  // nothing there
  EXPECT_EQ(Read("FBB/FRESH.DAT"), "a");
}

}  // namespace
}  // namespace vorlane
