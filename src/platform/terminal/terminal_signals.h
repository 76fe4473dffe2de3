#pragma once
// The signals that concern the terminal, and the restore they run. While a
// display has the terminal (key mode, a hidden cursor, colours, no autowrap),
// every way the program can end or stop puts the terminal back first:
//  - a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and std::terminate:
//    restored, then the signal takes its normal course (core dump, exit
//    status), through whatever handler was there before;
//  - a second break signal (ctrl_break.cpp): restored, then the end at once;
//  - Ctrl-Z (SIGTSTP): restored, then the stop; SIGCONT (after Ctrl-Z or
//    kill -STOP) tells the display to take the terminal again and redraw.
// The restore is prepared in advance and uses only async-signal-safe calls;
// its farewell is written without blocking, so a terminal that does not read
// (Ctrl-S, a stalled link) cannot hold up the end. A signal that was ignored
// when the program started stays ignored.

#include <termios.h>

#include <string>

namespace vorlane {

struct TerminalRestorePlan {
  int modes_fd = -1;  // the terminal whose modes are put back; -1: none
  termios modes{};    // the modes it had before the program took it
  int out_fd = -1;    // where the farewell goes (non-blocking); -1: no screen was drawn
  // The farewell, without its cursor position: what resets the terminal's
  // state before the position, what shows the cursor after it.
  std::string farewell_start, farewell_end;
  // A descriptor shared with the shell whose status flags must be put back.
  int shared_flags_fd = -1;
  int shared_flags = 0;
};

// Copies the plan where the handlers find it (installing them the first
// time). Replaces an earlier plan.
void ArmTerminalRestore(const TerminalRestorePlan& plan);
void DisarmTerminalRestore();
bool TerminalRestoreArmed();

// The rows the screen takes on the terminal now, and whether the row below
// them holds the notice of a terminal smaller than the screen. The farewell
// puts the cursor below the screen (on the notice row, erased), limited to
// the terminal's size at the moment it runs.
void SetRestoreLayout(int screen_rows, bool notice_row);

// The restore for good: the farewell and the modes. Async-signal-safe; only
// the first call of an armed plan does anything.
void RestoreTerminalForGood();

// Set by SIGCONT (the program was stopped and goes on) and SIGWINCH; the
// display clears them when it has taken the terminal again or redrawn.
bool TerminalWasResumed();
void ClearTerminalResumed();
bool TerminalWasResized();
void ClearTerminalResized();

// Installs the handlers (once); ArmTerminalRestore calls it.
void InstallTerminalSignalHandlers();

}  // namespace vorlane
