#include "driver/driver.h"
#include "platform/ctrl_break.h"

namespace {

// The break signals are the program's from its first instruction on, before
// any other initialisation of its own: a SIGTERM in a run's first moments
// is a break like any later one, not the end by the default action.
[[gnu::constructor(101)]] void TakeBreakSignalsAtStart() { vorlane::InstallBreakHandlers(); }

}  // namespace

int main(int argc, char** argv) { return vorlane::RunProgram(argc, argv); }
