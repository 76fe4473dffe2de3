#include "console/delay.h"

#include "run/run.h"

namespace vorlane {

void Delay(Run& run, unsigned milliseconds) {
  if (run.delay_recorder) {
    run.machine.Idle();
    run.delay_recorder(milliseconds);
    if (run.keys_cut_delays && run.key_in_delay && run.key_in_delay()) throw DelayCutByKey{};
    return;
  }
  if (!run.keys_cut_delays) {
    run.machine.crt().Delay(milliseconds);
  } else if (run.machine.crt().DelayUnlessKey(milliseconds)) {
    throw DelayCutByKey{};
  }
}

KeyCutsDelays::KeyCutsDelays(Run& run) : run_(run), before_(run.keys_cut_delays) { run_.keys_cut_delays = true; }

KeyCutsDelays::~KeyCutsDelays() { run_.keys_cut_delays = before_; }

}  // namespace vorlane
