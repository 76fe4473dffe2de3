#pragma once
// Ending the program. Every end of the run goes through here: main catches the
// exit, runs the exit handler and returns the code to the host.

#include "platform/dos/dos_error.h"

namespace vorlane {

// Thrown to end the run; main runs the exit handler with its code.
struct RunExit {
  int code;
};

// Thrown for the one stop that bypasses the exit handler (DOS refusing the
// window store): the program ends at once with this code.
struct ImmediateStop {
  int code;
};

// The exit code of a run that changed nothing because the labels are busy
// (another run holds them, FBB keeps writing them): try again later, as
// EX_TEMPFAIL says to cron and to mail systems. No DOS or run-time error
// has this number.
inline constexpr int kTryAgainLaterExitCode = 75;

[[noreturn]] void EndRun(int code);
[[noreturn]] void StopImmediately(int code);

// I/O checking: a failed operation ends the run with its error number.
inline void CheckIo(DosError error) {
  if (error != DosError::None) EndRun(ErrorNumber(error));
}

}  // namespace vorlane
