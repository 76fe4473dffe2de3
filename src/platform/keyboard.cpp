#include "platform/keyboard.h"

#include <csignal>
#include <unistd.h>

#include <atomic>

#include "platform/exit.h"

namespace vorlane {
namespace {

std::atomic<int> break_signals{0};
std::atomic<void (*)()> emergency_restore{nullptr};

void OnBreakSignal(int) {
  // The run notices the first signal at its next console or DOS call. A second
  // one means the run is stuck somewhere that does not look: end it now.
  if (break_signals.fetch_add(1) >= 1) {
    if (auto restore = emergency_restore.load()) restore();
    _exit(kBreakExitCode);
  }
}

}  // namespace

void InstallBreakHandlers() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the break is seen
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool BreakRequested() { return break_signals.load() > 0; }

void RequestBreak() { break_signals.fetch_add(1); }

void ClearBreak() { break_signals.store(0); }

void CheckBreak() {
  if (BreakRequested()) {
    ClearBreak();
    EndRun(kBreakExitCode);
  }
}

void SetEmergencyRestore(void (*restore)()) { emergency_restore.store(restore); }

}  // namespace vorlane
