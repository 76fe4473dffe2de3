#include "platform/exit.h"

namespace vorlane {

void EndRun(int code) { throw RunExit{code}; }

void StopImmediately(int code) { throw ImmediateStop{code}; }

}  // namespace vorlane
