// The DOS services remember the last operation that failed: its kind, the
// file (by the path it was opened by, for handles), the host's error, and a
// reason in words where DOS's own rules refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "support/temp_dir.h"

namespace vorlane::testing {
namespace {

class DosFailureTest : public ::testing::Test {
 protected:
  DosFailureTest() {
    temp_.MakeDir("c/YAPP");
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    dos_ = std::make_unique<Dos>(std::move(drives), clock_);
    dos_->SetCommandLine(temp_.Path("bin/vorlane"), {});
  }
  std::string Host(const std::string& relative) const { return temp_.Path("c/" + relative); }

  // The last failure's kind, path, error and reason.
  struct Seen {
    DosOperation operation;
    std::string path;
    DosError error;
    std::string reason;
  };
  Seen Last() {
    const DosFailure* failure = dos_->LastFailure();
    if (failure == nullptr) return {DosOperation::Open, "(none)", DosError::None, ""};
    const std::string host =
        failure->own_file ? dos_->HostPathOf(OwnFile(failure->path))
                          : dos_->HostPathOf(failure->target_path.empty() ? failure->path : failure->target_path);
    return {failure->operation, failure->path, failure->error, DosFailureReason(*failure, host)};
  }

  TempDir temp_;
  Clock clock_;
  std::unique_ptr<Dos> dos_;
};

TEST_F(DosFailureTest, NothingFailedNothingRemembered) {
  EXPECT_EQ(dos_->LastFailure(), nullptr);
  int handle = -1;
  ASSERT_EQ(dos_->Create("C:\\YAPP\\NEW.TXT", handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(dos_->LastFailure(), nullptr);
}

TEST_F(DosFailureTest, EachRefusalInTheHostsWordsOrInTheRulesOwn) {
  temp_.WriteFile("c/YAPP/READONLY.TXT", "x");
  chmod(Host("YAPP/READONLY.TXT").c_str(), 0444);
  temp_.WriteFile("c/YAPP/OLD.TXT", "x");
  temp_.WriteFile("c/YAPP/TAKEN.TXT", "x");
  temp_.WriteFile("outside.txt", "x");
  std::filesystem::create_symlink(temp_.Path("outside.txt"), Host("YAPP/LINK.TXT"));
  int handle = -1;
  uint8_t attributes = 0;

  EXPECT_EQ(dos_->Open("C:\\YAPP\\MISSING.TXT", FileAccess::Read, handle), DosError::FileNotFound);
  Seen seen = Last();
  EXPECT_EQ(seen.operation, DosOperation::Open);
  EXPECT_EQ(seen.path, "C:\\YAPP\\MISSING.TXT");
  EXPECT_EQ(seen.reason, "No such file or directory");

  EXPECT_EQ(dos_->Open("C:\\YAPP\\READONLY.TXT", FileAccess::ReadWrite, handle), DosError::AccessDenied);
  EXPECT_EQ(Last().reason, "read-only (its owner may not write it)");

  EXPECT_EQ(dos_->Create("C:\\YAPP\\LINK.TXT", handle), DosError::AccessDenied);
  EXPECT_EQ(Last().operation, DosOperation::Create);
  EXPECT_EQ(Last().reason, "a link stands in its place (no file is written through a link)");

  EXPECT_EQ(dos_->Open("C:\\YAPP", FileAccess::Read, handle), DosError::AccessDenied);
  EXPECT_EQ(Last().reason, "Is a directory");

  EXPECT_EQ(dos_->Rename("C:\\YAPP\\OLD.TXT", "C:\\YAPP\\TAKEN.TXT"), DosError::AccessDenied);
  seen = Last();
  EXPECT_EQ(seen.operation, DosOperation::Rename);
  EXPECT_EQ(seen.path, "C:\\YAPP\\OLD.TXT");
  EXPECT_EQ(dos_->LastFailure()->target_path, "C:\\YAPP\\TAKEN.TXT");
  EXPECT_EQ(seen.reason, "File exists");

  EXPECT_EQ(dos_->Create("C:\\NOWHERE\\LIST.TXT", handle), DosError::PathNotFound);
  EXPECT_EQ(Last().reason, "No such file or directory");

  EXPECT_EQ(dos_->GetAttributes("Q:\\LIST.TXT", attributes), DosError::InvalidDrive);
  EXPECT_EQ(Last().operation, DosOperation::Attributes);
  EXPECT_EQ(Last().reason, "no such drive (no VORLANE_DRIVE_Q or --drive Q=FOLDER)");

  EXPECT_EQ(dos_->Delete("C:\\YAPP\\READONLY.TXT"), DosError::AccessDenied);
  EXPECT_EQ(Last().operation, DosOperation::Delete);
}

// A handle's failure names the path it was opened by; the host's own error
// is the reason (a test's fault: the reason closest to the DOS error).
TEST_F(DosFailureTest, AHandlesFailureNamesItsFile) {
  TextFile list(*dos_);
  ASSERT_EQ(list.Create("C:\\YAPP\\ALLFILES.TXT"), DosError::None);
  dos_->faults().Arm(DosOperation::Write, 1, DosError::DiskWrite);
  EXPECT_EQ(list.WriteLine("a line"), DosError::None);
  EXPECT_EQ(list.Close(), DosError::DiskWrite);
  const Seen seen = Last();
  EXPECT_EQ(seen.operation, DosOperation::Write);
  EXPECT_EQ(seen.path, "C:\\YAPP\\ALLFILES.TXT");
  EXPECT_EQ(seen.reason, "No space left on device");
  EXPECT_EQ(dos_->LastFailure()->host_errno, 0);
  // A later success leaves the failure as it was.
  TextFile other(*dos_);
  ASSERT_EQ(other.Create("C:\\YAPP\\OTHER.TXT"), DosError::None);
  EXPECT_EQ(other.Close(), DosError::None);
  EXPECT_EQ(Last().path, "C:\\YAPP\\ALLFILES.TXT");
}

// A record read past the end of its file: the read failed, on that file.
TEST_F(DosFailureTest, ARecordPastTheEndIsAFailedRead) {
  temp_.WriteFile("c/YAPP/SHORT.DAT", std::string(100, 'x'));
  RecordFile records(*dos_, 160);
  ASSERT_EQ(records.Open("C:\\YAPP\\SHORT.DAT"), DosError::None);
  std::vector<uint8_t> record(160);
  EXPECT_EQ(records.Read(record), DosError::DiskRead);
  const Seen seen = Last();
  EXPECT_EQ(seen.operation, DosOperation::Read);
  EXPECT_EQ(seen.path, "C:\\YAPP\\SHORT.DAT");
  EXPECT_EQ(seen.error, DosError::DiskRead);
  EXPECT_EQ(seen.reason, "the file ends before what was to be read");
}

// A refusal of DOS's own without a rule to name: the host's text closest to
// the DOS error. (A real host error, such as a full disk's, is in the
// end-to-end tests: its strerror text.)
TEST_F(DosFailureTest, RefusalsWithoutARuleHaveTheClosestHostText) {
  temp_.WriteFile("c/YAPP/FILE.TXT", "x");
  uint8_t attributes = 0;
  int handle = -1;
  ASSERT_EQ(dos_->Open("C:\\YAPP\\FILE.TXT", FileAccess::Read, handle), DosError::None);
  ASSERT_EQ(dos_->Close(handle), DosError::None);
  EXPECT_EQ(dos_->Close(handle), DosError::InvalidHandle);
  EXPECT_EQ(Last().operation, DosOperation::Close);
  EXPECT_EQ(Last().reason, "Bad file descriptor");
  EXPECT_EQ(dos_->GetAttributes("C:\\YAPP\\FILE.TXT\\MORE", attributes), DosError::PathNotFound);
  EXPECT_EQ(Last().reason, "No such file or directory");
}

// The preamble every call makes (the idle call, an armed fault, the want of
// a free handle, the name's resolution) answers through the call itself, so
// a refusal there is remembered as that call's failure, on its file.
TEST_F(DosFailureTest, ARefusalInTheCallsPreambleIsTheCallsFailure) {
  const std::string file = "C:\\YAPP\\FILE.TXT";
  int handle = -1;
  ASSERT_EQ(dos_->Create(file, handle), DosError::None);
  const OwnFile log("VORLANE.LOG");
  int other = -1;
  uint8_t attributes = 0;
  SearchRec rec;
  uint8_t byte = 0;
  size_t got = 0;
  const struct {
    DosOperation operation;
    std::string path;
    std::function<DosError()> call;
  } calls[] = {
      {DosOperation::Open, file, [&] { return dos_->Open(file, FileAccess::Read, other); }},
      {DosOperation::Create, file, [&] { return dos_->Create(file, other); }},
      {DosOperation::Open, "VORLANE.LOG", [&] { return dos_->Open(log, FileAccess::Read, other); }},
      {DosOperation::Create, "VORLANE.LOG", [&] { return dos_->Create(log, other); }},
      {DosOperation::Read, file,
       [&] {
         return dos_->Read(handle, {&byte, 1}, got);
       }},
      {DosOperation::Write, file,
       [&] {
         return dos_->Write(handle, {&byte, 1});
       }},
      {DosOperation::Seek, file, [&] { return dos_->Seek(handle, 0); }},
      {DosOperation::Commit, file, [&] { return dos_->Commit(handle); }},
      {DosOperation::Attributes, file, [&] { return dos_->GetAttributes(file, attributes); }},
      {DosOperation::Search, "C:\\YAPP\\*.*", [&] { return dos_->FindFirst("C:\\YAPP\\*.*", 0, rec); }},
      {DosOperation::Delete, file, [&] { return dos_->Delete(file); }},
      {DosOperation::Rename, file, [&] { return dos_->Rename(file, "C:\\YAPP\\NEW.TXT"); }},
      {DosOperation::Commit, "C:\\YAPP", [&] { return dos_->CommitDirectory("C:\\YAPP"); }},
      {DosOperation::Commit, "C:\\YAPP", [&] { return dos_->CommitDirectoryLater("C:\\YAPP"); }},
  };
  for (const auto& c : calls) {
    const std::string name(DosOperationName(c.operation));
    dos_->faults().Arm(c.operation, 1, DosError::HardwareFailure);
    EXPECT_EQ(c.call(), DosError::HardwareFailure) << name;
    ASSERT_NE(dos_->LastFailure(), nullptr) << name;
    EXPECT_EQ(dos_->LastFailure()->operation, c.operation) << name;
    EXPECT_EQ(dos_->LastFailure()->path, c.path) << name;
    EXPECT_EQ(dos_->LastFailure()->error, DosError::HardwareFailure) << name;
  }
  dos_->faults().Disarm();

  // No free handle: refused before the name is looked at, as an open.
  std::vector<int> handles{handle};
  for (int opened = -1; dos_->Open(file, FileAccess::Read, opened) == DosError::None;) handles.push_back(opened);
  EXPECT_EQ(handles.size(), static_cast<size_t>(Dos::kMaxOpenFiles));
  EXPECT_EQ(dos_->LastFailure()->operation, DosOperation::Open);
  EXPECT_EQ(dos_->LastFailure()->error, DosError::TooManyOpenFiles);
  EXPECT_EQ(Last().reason, "Too many open files");
  for (int opened : handles) EXPECT_EQ(dos_->Close(opened), DosError::None);
}

// The night's operations are remembered as the others are: the lock, the
// second name and the rename over, the list's replacement (its handle named
// by the list's path, not the hidden name), the hidden place's copies, and
// the cut that takes back a failed write. A rename over an existing file is
// refused for that file's reasons, never because its name is taken.
TEST_F(DosFailureTest, TheNightsOperationsAreRememberedToo) {
  temp_.WriteFile("c/YAPP/LABELS.DAT", "labels");
  temp_.WriteFile("c/YAPP/ALLFILES.TXT", "yesterday");
  const std::string labels = "C:\\YAPP\\LABELS.DAT", list = "C:\\YAPP\\ALLFILES.TXT";
  FolderLock outcome = FolderLock::Taken;
  std::vector<std::string> names;
  const struct {
    DosOperation operation;
    std::string path;
    std::string target_path;
    std::function<DosError()> call;
  } calls[] = {
      {DosOperation::Lock, "C:\\YAPP", "", [&] { return dos_->LockFolder("C:\\YAPP", outcome); }},
      {DosOperation::Rename, labels, "C:\\YAPP\\LABELS.OLD",
       [&] { return dos_->KeepAs(labels, "C:\\YAPP\\LABELS.OLD"); }},
      {DosOperation::Rename, "C:\\YAPP\\LABELS.NEW", labels,
       [&] { return dos_->RenameOver("C:\\YAPP\\LABELS.NEW", labels); }},
      {DosOperation::Backup, labels, "", [&] { return dos_->SaveHiddenCopy(labels, "COPY-01.DAT"); }},
      {DosOperation::Search, "C:\\YAPP", "", [&] { return dos_->HiddenNames("C:\\YAPP", names); }},
      {DosOperation::Delete, "C:\\YAPP", "", [&] { return dos_->DeleteHidden("C:\\YAPP", "COPY-01.DAT"); }},
      {DosOperation::Create, list, "",
       [&] {
         int handle = -1;
         return dos_->CreateReplacement(list, handle);
       }},
  };
  temp_.WriteFile("c/YAPP/LABELS.NEW", "sorted");
  for (const auto& c : calls) {
    const std::string name(DosOperationName(c.operation));
    dos_->faults().Arm(c.operation, 1, DosError::HardwareFailure);
    EXPECT_EQ(c.call(), DosError::HardwareFailure) << name << " " << c.path;
    ASSERT_NE(dos_->LastFailure(), nullptr) << name;
    EXPECT_EQ(dos_->LastFailure()->operation, c.operation) << name;
    EXPECT_EQ(dos_->LastFailure()->path, c.path) << name;
    EXPECT_EQ(dos_->LastFailure()->target_path, c.target_path) << name;
  }
  dos_->faults().Arm(DosOperation::Rename, 1, DosError::AccessDenied);
  EXPECT_EQ(dos_->RenameOver("C:\\YAPP\\LABELS.NEW", labels), DosError::AccessDenied);
  EXPECT_EQ(Last().reason, "Permission denied");
  dos_->faults().Disarm();

  // The replacement's own failures name the list; its commit is a rename
  // over the list.
  int handle = -1;
  ASSERT_EQ(dos_->CreateReplacement(list, handle), DosError::None);
  dos_->faults().Arm(DosOperation::Write, 1, DosError::DiskWrite);
  uint8_t byte = 'x';
  EXPECT_EQ(dos_->Write(handle, {&byte, 1}), DosError::DiskWrite);
  EXPECT_EQ(Last().operation, DosOperation::Write);
  EXPECT_EQ(Last().path, list);
  dos_->faults().Arm(DosOperation::Rename, 1, DosError::AccessDenied);
  EXPECT_EQ(dos_->CommitReplacement(list), DosError::AccessDenied);
  EXPECT_EQ(Last().operation, DosOperation::Rename);
  EXPECT_EQ(Last().path, list);
  EXPECT_EQ(Last().reason, "Permission denied");
  dos_->faults().Disarm();
  EXPECT_EQ(dos_->Close(handle), DosError::None);

  // The cut of a file open for reading only is refused: a failed write of it.
  int reading = -1;
  ASSERT_EQ(dos_->Open(labels, FileAccess::Read, reading), DosError::None);
  EXPECT_EQ(dos_->Truncate(reading, 0), DosError::AccessDenied);
  EXPECT_EQ(Last().operation, DosOperation::Write);
  EXPECT_EQ(Last().path, labels);
  EXPECT_EQ(dos_->Close(reading), DosError::None);
  EXPECT_EQ(temp_.ReadFile("c/YAPP/LABELS.DAT"), "labels");
}

// The machine's idle call is part of every call's entry: one visit a call,
// whether it succeeds or fails.
TEST_F(DosFailureTest, EveryCallMakesTheIdleCall) {
  struct CountingIdle final : IdleCall {
    void Idle() override { ++calls; }
    int calls = 0;
  } idle;
  DriveMap drives;
  drives.Map('C', temp_.Path("c"));
  Dos dos(std::move(drives), clock_, idle);
  int handle = -1;
  EXPECT_EQ(dos.Open("C:\\YAPP\\MISSING.TXT", FileAccess::Read, handle), DosError::FileNotFound);
  EXPECT_EQ(idle.calls, 1);
  ASSERT_EQ(dos.Create("C:\\YAPP\\NEW.TXT", handle), DosError::None);
  EXPECT_EQ(idle.calls, 2);
  EXPECT_EQ(dos.LastFailure()->path, "C:\\YAPP\\MISSING.TXT");
  EXPECT_EQ(dos.Close(handle), DosError::None);
}

TEST_F(DosFailureTest, WhereAPathLiesOnTheHost) {
  EXPECT_EQ(dos_->HostPathOf("C:\\YAPP"), Host("YAPP"));
  EXPECT_EQ(dos_->HostPathOf("C:\\YAPP\\NEW.TXT"), Host("YAPP/NEW.TXT")) << "a file to be made";
  EXPECT_EQ(dos_->HostPathOf("C:\\NO\\SUCH\\LIST.TXT"), Host("NO/SUCH/LIST.TXT")) << "below what exists, as given";
  EXPECT_EQ(dos_->HostPathOf("C:\\..\\..\\ETC"), Host("ETC")) << "never above its drive";
  EXPECT_EQ(dos_->HostPathOf("Q:\\LIST.TXT"), "") << "a drive not mapped";
  EXPECT_EQ(dos_->HostPathOf("Q:"), "");
  EXPECT_EQ(dos_->HostPathOf(OwnFile("VORLANE.LOG")),
            std::filesystem::canonical(temp_.path()).string() + "/bin/VORLANE.LOG");
}

// A host error is noted where it is translated, until the next call forgets it.
TEST(HostErrorNoteTest, TheErrorBehindTheLastTranslation) {
  HostErrorNote note;
  EXPECT_EQ(note.host_errno(), 0);
  EXPECT_EQ(note.Translate(EFBIG, HostOperation::Write), DosError::DiskWrite);
  EXPECT_EQ(note.host_errno(), EFBIG);
  note.Forget();
  EXPECT_EQ(note.host_errno(), 0);
}

// A question's answer is no failure: what failed before stays the last
// failure (the label file's open, not the look at its folder that follows).
TEST_F(DosFailureTest, AQuestionLeavesTheLastFailureAsItWas) {
  int handle = -1;
  EXPECT_EQ(dos_->Open("C:\\YAPP\\MISSING.TXT", FileAccess::Read, handle), DosError::FileNotFound);
  FolderLock outcome = FolderLock::Taken;
  FileStamp stamp;
  EXPECT_EQ(dos_->CheckFolderWritable("C:\\NOWHERE"), DosError::PathNotFound);
  EXPECT_EQ(dos_->ProbeFolderLock("C:\\NOWHERE", outcome), DosError::PathNotFound);
  EXPECT_EQ(dos_->Stamp("C:\\YAPP\\GONE.TXT", stamp), DosError::FileNotFound);
  ASSERT_NE(dos_->LastFailure(), nullptr);
  EXPECT_EQ(dos_->LastFailure()->operation, DosOperation::Open);
  EXPECT_EQ(dos_->LastFailure()->path, "C:\\YAPP\\MISSING.TXT");
  // An own file's failure names it as one, by its handle too.
  temp_.MakeDir("bin");
  const OwnFile log("VORLANE.LOG");
  ASSERT_EQ(dos_->Create(log, handle), DosError::None);
  dos_->faults().Arm(DosOperation::Write, 1, DosError::DiskWrite);
  uint8_t byte = 'x';
  EXPECT_EQ(dos_->Write(handle, {&byte, 1}), DosError::DiskWrite);
  dos_->faults().Disarm();
  EXPECT_EQ(dos_->LastFailure()->path, "VORLANE.LOG");
  EXPECT_TRUE(dos_->LastFailure()->own_file);
  EXPECT_EQ(dos_->Close(handle), DosError::None);
}

}  // namespace
}  // namespace vorlane::testing
