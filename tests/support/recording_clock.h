#pragma once
// A monotonic clock for a machine under test: time passes only when the
// machine sleeps, by exactly what it asks, and every sleep is recorded.

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "support/screen_checks.h"
#include "support/test_machine.h"

namespace vorlane::testing {

struct RecordingClock {
  uint64_t now = 1000;
  std::vector<unsigned> sleeps;

  // The source for MachineOptions::monotonic; the clock outlives the machine.
  MonotonicSource Source() {
    return {[this] { return now; },
            [this](unsigned ms) {
              sleeps.push_back(ms);
              now += ms;
            }};
  }
};

// A run with a display of the given kind whose waits go by a recording
// clock, its palette one where every level of a fade differs.
struct ClockedRun {
  explicit ClockedRun(DisplayKind kind) : t(Options(kind, clock)) { GiveDistinctPalette(t.run); }
  static MachineOptions Options(DisplayKind kind, RecordingClock& clock) {
    MachineOptions options;
    options.display = kind;
    options.monotonic = clock.Source();
    return options;
  }
  RecordingClock clock;
  TestRun t;
};

}  // namespace vorlane::testing
