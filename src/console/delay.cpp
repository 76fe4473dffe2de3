#include "console/delay.h"

#include "run/run.h"

namespace vorlane {

void Delay(Run& run, unsigned milliseconds) {
  if (run.delay_recorder) {
    run.machine.Idle();
    run.delay_recorder(milliseconds);
    return;
  }
  run.machine.crt().Delay(milliseconds);
}

}  // namespace vorlane
