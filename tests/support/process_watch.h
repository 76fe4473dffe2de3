#pragma once
// What a test can see of another process (a child, a program in a tmux pane)
// through /proc and of a terminal from its own side, to wait for the moment
// a check means something: a signal taken, a write tried, a hangup passed, a
// stopped output.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane::testing {

// The scheduler's state letter: 'S' while the process sleeps in a system
// call, 'R' while it runs or waits for a processor, 'Z' once it has ended
// and is not yet reaped; '?' when it is gone.
char ProcessState(pid_t pid);

// Whether the process has ended (gone, or a zombie).
bool ProcessEnded(pid_t pid);

// Whether the signal waits to be taken by the process (sent to it or to one
// of its threads, and not yet handled).
bool SignalPending(pid_t pid, int signal_number);

// How many write calls the process has made, those that wrote nothing
// included (a write to a stopped terminal that says EAGAIN counts).
std::optional<uint64_t> WritesTried(pid_t pid);

// How many times the process has gone to sleep of its own (waited in a
// system call): two more than at some moment mean it has woken since, done
// what it does between its waits, and waits again.
std::optional<uint64_t> TimesSlept(pid_t pid);

// The process's session (the process id of its leader), or -1.
pid_t SessionOf(pid_t pid);

// Whether the process still has a controlling terminal: a hangup takes it
// from every process of the terminal's session.
bool HasControllingTerminal(pid_t pid);

// Whether the terminal's output is stopped (Ctrl-S, tcflow): it then takes
// nothing more from anyone. `terminal` is the terminal side.
bool OutputStopped(int terminal);
// The same for a terminal named by its path (/dev/pts/N).
bool OutputStopped(const std::string& terminal_path);

// The size the terminal has, as rows x columns ("40x100"); empty when it
// cannot be opened.
std::string TerminalSize(const std::string& terminal_path);

}  // namespace vorlane::testing
