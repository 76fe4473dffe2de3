#include "run/progress.h"

#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {

bool ProgressShown(Run& run) { return run.state.Verbose && run.machine.display().kind() == DisplayKind::None; }

void ReportProgress(Run& run, std::string_view cp437) {
  if (!ProgressShown(run)) return;
  run.machine.display().HostLine(HostStream::Out, DosTextForHost(cp437));
}

}  // namespace vorlane
