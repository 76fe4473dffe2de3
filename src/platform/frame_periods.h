#pragma once
// The VGA's frames: its vertical retrace comes 70 times a second. A display
// that has no retrace of its own to wait for paces the fades by these
// periods on the machine's clock.

#include <cstdint>

namespace vorlane {

inline constexpr unsigned kVgaFramesPerSecond = 70;

// Successive frame periods in whole milliseconds: 14 or 15 (1000 / 70 is
// 14.29), the remainder carried on, so that any run of frames lasts as long
// as at 70 Hz to within a millisecond.
class FramePeriods {
 public:
  unsigned NextMs() {
    carried_ += 1000;
    const unsigned ms = carried_ / kVgaFramesPerSecond;
    carried_ %= kVgaFramesPerSecond;
    return ms;
  }

 private:
  unsigned carried_ = 0;  // 70ths of a millisecond
};

}  // namespace vorlane
