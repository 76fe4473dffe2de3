#include "run/warning.h"

#include "run/debug_log.h"
#include "run/run.h"

namespace vorlane {

void Warn(Run& run, std::string_view text) {
  run.machine.warnings().Add(text);
  WriteDebugLine(run, {text});
}

}  // namespace vorlane
