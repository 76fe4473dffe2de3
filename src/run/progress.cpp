#include "run/progress.h"

#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {

void ReportProgress(Run& run, std::string_view cp437) {
  if (!run.state.Verbose) return;
  Display& display = run.machine.display();
  if (display.kind() != DisplayKind::None) return;
  display.HostLine(HostStream::Out, DosTextForHost(cp437));
}

}  // namespace vorlane
