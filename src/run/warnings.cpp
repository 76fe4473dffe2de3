#include "run/warnings.h"

#include "run/debug_log.h"
#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {

void Warn(Run& run, std::string_view cp437) {
  run.state.Warnings.emplace_back(cp437);
  if (run.state.Quiet) return;
  run.machine.display().HostLine(HostStream::Err, "vorlane: warning: " + DosTextForHost(cp437));
}

void WarnAndLog(Run& run, std::string_view cp437) {
  Warn(run, cp437);
  WriteDebugLine(run, {cp437});
}

}  // namespace vorlane
