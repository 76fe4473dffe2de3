#pragma once
// Ctrl-Break. Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP request a
// break; the console layer and the DOS services notice it at their next call
// and end the run with exit code 255. A signal of these that was ignored when
// the program started (nohup, trap '' HUP) stays ignored. A closed standard
// output (SIGPIPE) does not end the run, and a file-size limit (SIGXFSZ) is a
// failed write like a full disk. The program takes them in its first
// instruction (driver/main.cpp), and unblocks the break signals that
// whatever started it blocked.

namespace vorlane {

inline constexpr int kBreakExitCode = 255;

void InstallBreakHandlers();
bool BreakRequested();
void RequestBreak();  // as the signal handlers do; also for a Ctrl-C key byte
void ClearBreak();    // tests
// Ends the run with kBreakExitCode when a break was requested. Every DOS and
// console call makes this check, through the machine's idle call
// (platform/idle.h).
void CheckBreak();
// True once CheckBreak has ended the run for a break: what still happens
// (the exit report, the display's release) should not wait for anything.
bool RunEndsByBreak();

// A signal while the run already ends by a break, or a second one before the
// first was noticed, ends the program at once: this async-signal-safe
// function (the terminal's restore) runs first. nullptr for none.
void SetEmergencyRestore(void (*restore)());

}  // namespace vorlane
