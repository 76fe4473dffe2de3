#pragma once
// FBB's import file: MAIL.IN on the DOS FBB, the file "import" of fbb.conf on
// the Linux FBB. FBB reads every message a program appends to it (an S line,
// a title, the text, "/EX") at its next look and then deletes it. While a
// program writes, it holds the lock file beside it: the same name with the
// extension ".lck" (MAIL.LCK, mail.lck), made so that only one can make it;
// FBB does not import while the lock is there, and removes a lock older than
// five minutes.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

// The lock file of an import file: its extension replaced by ".lck"
// ("/var/ax25/fbb/mail/mail.in" -> "/var/ax25/fbb/mail/mail.lck").
std::string ImportLockPath(std::string_view import_path);

enum class ImportOutcome {
  Posted,      // the message is in the file, whole
  LockHeld,    // another program held the lock all through the wait
  WriteFailed  // nothing of the message is in the file (reason says why)
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::WriteFailed;
  std::string reason;  // the host's words, for LockHeld and WriteFailed
};

// Appends message (lines ending in "\n", the last one "/EX") to the import
// file under its lock, waiting at most wait_ms for a lock another program
// holds (looking again every few milliseconds). The file is made when it is
// missing; neither it nor the lock is ever reached through a link. A write
// that fails is taken back, so FBB never reads half a message.
ImportResult AppendToImportFile(const std::string& import_path, std::string_view message, uint64_t wait_ms);

}  // namespace vorlane
