#include "console/delay.h"

#include "platform/keyboard.h"
#include "run/run.h"

namespace vorlane {

void Delay(Run& run, unsigned milliseconds) {
  if (run.delay_recorder) {
    CheckBreak();
    run.delay_recorder(milliseconds);
    return;
  }
  run.machine.crt().Delay(milliseconds);
}

}  // namespace vorlane
