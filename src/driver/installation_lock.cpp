#include "driver/installation_lock.h"

#include "console/screen.h"
#include "platform/exit.h"
#include "platform/cp437.h"
#include "run/failure_note.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {

void LockInstallation(Run& run) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  FolderLock outcome = FolderLock::Taken;
  const DosError error = dos.LockFolder(folder, outcome);
  if (error == DosError::PathNotFound || error == DosError::InvalidDrive) return;  // no label file: the sort says so
  if (error != DosError::None) {
    WarnAndLog(run, "the lock on " + folder + " cannot be taken (error " + std::to_string(ErrorNumber(error)) +
                        "): runs at the same time are not kept apart");
    return;
  }
  if (outcome == FolderLock::Taken) {
    // The installation is this run's now: what a killed run left half
    // made there is no one's.
    dos.RemoveLeftovers(folder);
    return;
  }

  EndLockHeldElsewhere(run);
}

void EndLockHeldElsewhere(Run& run) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  NoteFailure(run, "locking the label folder", folder, "another Vorlane run holds its lock");
  Crt& crt = run.machine.crt();
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine();
  crt.WriteLine("\xFE Another Vorlane run holds the lock on " + folder + " (" + HostTextToDos(dos.HostPathOf(folder)) +
                ")");
  crt.WriteLine("\xFE VORLANE changed nothing: try again later.");
  ShowCursor(run);
  EndRun(kTryAgainLaterExitCode);
}

}  // namespace vorlane
