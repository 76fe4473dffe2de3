// FBB's import file: messages appended whole under the lock FBB honours,
// a held lock waited for within a bound, links never written through.

#include "platform/import_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::TempDir;

// Checks how a message is appended to a mail file that another program uses too. The first test
// covers how the lock's path is derived; the others work in a temporary directory, call
// AppendToImportFile with a bound in milliseconds on the wait for the lock, and then look at the
// outcome, the bytes left on disk and whether mail.lck remains.
TEST(ImportFile, TheLockIsTheNameWithTheExtensionLck) {
  // Just the last extension of the last component goes: the dot in /srv/a.b/mail belongs to a
  // directory, and mail.in.old loses only .old.
  const std::pair<const char*, const char*> cases[] = {
      {"/var/ax25/fbb/mail/mail.in", "/var/ax25/fbb/mail/mail.lck"},
      {"/srv/bbs/c/FBB/MAIL.IN", "/srv/bbs/c/FBB/MAIL.lck"},
      {"/srv/mail", "/srv/mail.lck"},
      {"/srv/a.b/mail", "/srv/a.b/mail.lck"},
      {"mail.in.old", "mail.in.lck"},
  };
  for (const auto& [path, lock] : cases) EXPECT_EQ(ImportLockPath(path), lock) << path;
}

TEST(ImportFile, AMessageIsAppendedWholeAndTheLockLetGo) {
  TempDir dir;
  const std::string mail = dir.Path("mail.in");
  const ImportResult first = AppendToImportFile(mail, "SP A\nT\n/EX\n", 0);
  EXPECT_EQ(first.outcome, ImportOutcome::Posted) << first.reason;
  // With a bound of 0, a lock left behind by the first call would make this one fail.
  const ImportResult second = AppendToImportFile(mail, "SP B\nU\n/EX\n", 0);
  EXPECT_EQ(second.outcome, ImportOutcome::Posted) << second.reason;
  EXPECT_EQ(dir.ReadFile("mail.in"), "SP A\nT\n/EX\nSP B\nU\n/EX\n");
  EXPECT_FALSE(dir.Exists("mail.lck"));
}

TEST(ImportFile, AHeldLockIsWaitedForWithinItsBoundThenLeft) {
  TempDir dir;
  dir.WriteFile("mail.lck", "");
  dir.WriteFile("mail.in", "SP X\nFBB's own\n/EX\n");
  const ImportResult held = AppendToImportFile(dir.Path("mail.in"), "SP A\nT\n/EX\n", 30);
  EXPECT_EQ(held.outcome, ImportOutcome::LockHeld);
  EXPECT_EQ(held.reason, "its lock " + dir.Path("mail.lck") + " was held by another program all through 30 ms");
  EXPECT_EQ(dir.ReadFile("mail.in"), "SP X\nFBB's own\n/EX\n") << "nothing written";
  EXPECT_TRUE(dir.Exists("mail.lck")) << "another's lock is never removed";
}

TEST(ImportFile, NoLinkIsWrittenThrough) {
  TempDir dir;
  dir.WriteFile("elsewhere", "keep\n");
  std::filesystem::create_symlink(dir.Path("elsewhere"), dir.Path("mail.in"));
  const ImportResult result = AppendToImportFile(dir.Path("mail.in"), "SP A\nT\n/EX\n", 0);
  EXPECT_EQ(result.outcome, ImportOutcome::WriteFailed);
  EXPECT_EQ(result.reason, "a link stands in its place");
  EXPECT_EQ(dir.ReadFile("elsewhere"), "keep\n");
  EXPECT_FALSE(dir.Exists("mail.lck"));
}

// A write that fails halfway (a file-size limit: a full disk for this file)
// is cut back, so FBB never reads half a message.
TEST(ImportFile, AFailedWriteLeavesNothingOfTheMessage) {
  TempDir dir;
  dir.WriteFile("mail.in", "SP X\nbefore\n/EX\n");
  const pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ kills the process; ignored, it lets the write fail with an error that can
    // be reported.
    signal(SIGXFSZ, SIG_IGN);
    // mail.in holds 16 bytes and the message has 110, so 24 bytes fit before the limit of 40 stops
    // the write.
    const rlimit limit{40, 40};
    setrlimit(RLIMIT_FSIZE, &limit);
    const ImportResult result =
        AppendToImportFile(dir.Path("mail.in"), "SP A\n" + std::string(100, 'x') + "\n/EX\n", 0);
    // _exit runs no destructors, so the child's copy of dir leaves the directory to the parent.
    _exit(result.outcome == ImportOutcome::WriteFailed && result.reason == "File too large" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(dir.ReadFile("mail.in"), "SP X\nbefore\n/EX\n");
  EXPECT_FALSE(dir.Exists("mail.lck"));
}

}  // namespace
}  // namespace vorlane
