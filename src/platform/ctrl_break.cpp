#include "platform/ctrl_break.h"

#include <csignal>
#include <unistd.h>

#include <atomic>

#include "platform/exit.h"

namespace vorlane {
namespace {

std::atomic<int> break_signals{0};
std::atomic<bool> ending_by_break{false};
std::atomic<void (*)()> emergency_restore{nullptr};

void OnBreakSignal(int) {
  // The run notices the first signal at its next console or DOS call. One
  // more while it has not, or while the run is already ending, means it is
  // stuck somewhere that does not look: end it now.
  if (break_signals.fetch_add(1) >= 1 || ending_by_break.load()) {
    if (auto restore = emergency_restore.load()) restore();
    _exit(kBreakExitCode);
  }
}

}  // namespace

void InstallBreakHandlers() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  // System calls go on after the signal: the break is noticed at the next DOS
  // or console call, and key waits and delays look at the flag every few
  // milliseconds, so nothing needs to be interrupted.
  action.sa_flags = SA_RESTART;
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // An ignored signal was meant to be (nohup, trap '' HUP INT): the run
    // goes on when the terminal closes.
    struct sigaction inherited {};
    if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
    sigaddset(&handled, signal_number);
  }
  // A break signal blocked by whatever started the program would wait for
  // ever: it is taken now (one already pending arrives here, as a break).
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  // Standard output may be a pipe to a log reader that goes away: its writes
  // then fail (and are lost) instead of killing the run halfway through the
  // list and the label files.
  signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) makes a write past it fail with EFBIG,
  // which ends the run with a disk write error like a full disk, through
  // the same path that keeps the list and the labels whole; left at its
  // default, the signal would kill the run in the middle of a write.
  signal(SIGXFSZ, SIG_IGN);
}

bool BreakRequested() { return break_signals.load() > 0; }

void RequestBreak() { break_signals.fetch_add(1); }

void ClearBreak() {
  break_signals.store(0);
  ending_by_break.store(false);
}

void CheckBreak() {
  if (BreakRequested()) {
    break_signals.store(0);
    ending_by_break.store(true);
    EndRun(kBreakExitCode);
  }
}

bool RunEndsByBreak() { return ending_by_break.load(); }

void SetEmergencyRestore(void (*restore)()) { emergency_restore.store(restore); }

}  // namespace vorlane
