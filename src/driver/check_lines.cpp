#include "driver/check_lines.h"

#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {

void SayLine(Run& run, std::string_view utf8) { run.machine.display().HostLine(HostStream::Out, utf8); }

std::string DosAndHost(Run& run, const std::string& dos_path) {
  const std::string host = run.machine.dos().HostPathOf(dos_path);
  return DosTextForHost(dos_path) + " (" +
         HostPathForHost(host.empty() ? run.machine.dos().UnreachableReason(dos_path) : host) + ")";
}

void SayNewWarnings(Run& run, size_t& shown) {
  const std::vector<std::string>& warnings = run.state.Warnings;
  for (; shown < warnings.size(); ++shown) SayLine(run, "  warning: " + DosTextForHost(warnings[shown]));
}

}  // namespace vorlane
