#pragma once
// The console layer's delay, as the screens use it.

namespace vorlane {

struct Run;

// Waits the given milliseconds (no time at all with no display); a Ctrl-Break
// ends the run. While a KeyCutsDelays stands, a key press during the wait
// ends it (and a fade with it): DelayCutByKey is thrown.
void Delay(Run& run, unsigned milliseconds);

struct DelayCutByKey {};

// Keys cut delays short while it stands (the closing show can be skipped).
class KeyCutsDelays {
 public:
  explicit KeyCutsDelays(Run& run);
  ~KeyCutsDelays();
  KeyCutsDelays(const KeyCutsDelays&) = delete;
  KeyCutsDelays& operator=(const KeyCutsDelays&) = delete;

 private:
  Run& run_;
  bool before_;
};

}  // namespace vorlane
