#include "console/fades.h"

#include "console/delay.h"
#include "console/palette.h"
#include "console/screen.h"
#include "run/run.h"

namespace vorlane {
namespace {

// A fade that no display shows and nothing records shows its last level
// alone: the levels before it would leave nothing behind.
bool StepsUnseen(Run& run) { return !run.delay_recorder && !run.machine.display().ScreenSeen(); }

void ShowFadeStep(Run& run, uint16_t delay_ms) {
  WaitNextFrame(run);
  SetPaletteLevel(run, run.state.FadeLevel);
  Delay(run, delay_ms);
}

}  // namespace

void FadeOut(Run& run, uint16_t delay_ms) {
  run.state.FadeLevel = StepsUnseen(run) ? 0 : kTopFadeLevel;
  for (;;) {
    ShowFadeStep(run, delay_ms);
    if (run.state.FadeLevel == 0) return;
    --run.state.FadeLevel;
  }
}

void FadeIn(Run& run, uint16_t delay_ms) {
  run.state.FadeLevel = StepsUnseen(run) ? kTopFadeLevel : 0;
  for (;;) {
    ShowFadeStep(run, delay_ms);
    if (run.state.FadeLevel == kTopFadeLevel) return;
    ++run.state.FadeLevel;
  }
}

}  // namespace vorlane
