#include "console/fades.h"

#include "console/delay.h"
#include "console/palette.h"
#include "console/screen.h"
#include "run/run.h"

namespace vorlane {
namespace {

void ShowFadeStep(Run& run, uint16_t delay_ms) {
  WaitNextFrame(run);
  SetPaletteLevel(run, run.state.FadeLevel);
  Delay(run, delay_ms);
}

}  // namespace

void FadeOut(Run& run, uint16_t delay_ms) {
  run.state.FadeLevel = kTopFadeLevel;
  for (;;) {
    ShowFadeStep(run, delay_ms);
    if (run.state.FadeLevel == 0) return;
    --run.state.FadeLevel;
  }
}

void FadeIn(Run& run, uint16_t delay_ms) {
  run.state.FadeLevel = 0;
  for (;;) {
    ShowFadeStep(run, delay_ms);
    if (run.state.FadeLevel == kTopFadeLevel) return;
    ++run.state.FadeLevel;
  }
}

}  // namespace vorlane
