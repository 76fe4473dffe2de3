#pragma once
// Ctrl-Break. Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP request a
// break; the console layer and the DOS services notice it at their next call
// and end the run with exit code 255. A closed standard output (SIGPIPE) does
// not end the run.

namespace vorlane {

inline constexpr int kBreakExitCode = 255;

void InstallBreakHandlers();
bool BreakRequested();
void RequestBreak();  // as the signal handlers do; also for a Ctrl-C key byte
void ClearBreak();  // tests
// Ends the run with kBreakExitCode when a break was requested.
void CheckBreak();

// A second signal while the first has not been noticed yet ends the program at
// once: this async-signal-safe function (the terminal display's) restores the
// terminal first. nullptr for none.
void SetEmergencyRestore(void (*restore)());

}  // namespace vorlane
