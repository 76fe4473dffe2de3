#pragma once
// The console layer's delay, as the screens use it.

namespace vorlane {

struct Run;

// Waits the given milliseconds (no time at all with no display); a Ctrl-Break
// ends the run.
void Delay(Run& run, unsigned milliseconds);

}  // namespace vorlane
