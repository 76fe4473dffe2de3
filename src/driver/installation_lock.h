#pragma once
// One run at a time per installation: the run's lock on the folder of the
// label file, taken as soon as INIT.SRV has named it and before anything in
// it is written, and held to the end of the run.

namespace vorlane {

struct Run;

// A run that finds the lock held by another ends at once, changing nothing,
// with the console lines "■ Another Vorlane run holds the lock on
// C:\FBB\SYSTEM\ (/srv/bbs/c/FBB/SYSTEM)" and "■ VORLANE changed nothing:
// try again later." and exit code 75 (kTryAgainLaterExitCode). A folder
// that is not there is left to the sort to report; a lock that cannot be
// taken for another reason is a warning, and the run goes on unguarded.
void LockInstallation(Run& run);

// That end, for a run (or --check) that found the lock held elsewhere.
[[noreturn]] void EndLockHeldElsewhere(Run& run);

}  // namespace vorlane
