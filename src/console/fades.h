#pragma once
// Palette fades: the screen dims to black or rises from black to the saved
// palette in 64 steps, one per displayed frame at most.

#include <cstdint>

namespace vorlane {

struct Run;

// Levels 63 down to 0, each after a vertical retrace (the next frame
// boundary, WaitNextFrame) and followed by the delay: with a display a step
// lasts the delay and one frame period.
void FadeOut(Run& run, uint16_t delay_ms);
// Levels 0 up to 63, likewise. With no display and nothing recording the
// delays, only the last level is shown (one step).
void FadeIn(Run& run, uint16_t delay_ms);

}  // namespace vorlane
