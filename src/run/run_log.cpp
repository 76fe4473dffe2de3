#include "run/run_log.h"

#include <cstdio>

#include "platform/capped_log.h"
#include "platform/system_log.h"
#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {
namespace {

std::string Stamp(const LocalTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  return text;
}

std::string Seconds(uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%03llus", static_cast<unsigned long long>(ms / 1000),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

}  // namespace

std::string RunLogLine(const RunState& state, int code, uint64_t work_ms, const LocalTime& now,
                       std::string_view failure) {
  std::string line = Stamp(now) + " exit=" + std::to_string(code) + " labels=" + std::to_string(state.LabelsRead) +
                     " dropped=" + std::to_string(state.DeletedCount) + " added=" + std::to_string(state.LabelsAdded) +
                     " dirs=" + std::to_string(state.DirsListed) + " files=" + std::to_string(state.FilesListed) +
                     " list=" + std::to_string(state.ListBytes) + " work=" + Seconds(work_ms) +
                     " warnings=" + std::to_string(state.Warnings.size());
  for (size_t i = 0; i < state.Warnings.size(); ++i) {
    line += i == 0 ? " -- " : "; ";
    line += DosTextForHost(state.Warnings[i]);
  }
  if (!failure.empty()) {
    line += " -- failed: ";
    line += failure;
  }
  return line;
}

void AppendRunLog(Run& run, int code, uint64_t work_ms, std::string_view failure) {
  const std::string line = RunLogLine(run.state, code, work_ms, run.machine.dos().Now(), failure);
  if (run.state.Setting.Syslog) SendToSystemLog(code != 0, line);
  const std::string& folder = run.machine.own_file_folder();
  const std::string problem = AppendToCappedLog(folder, kRunLogName, line + "\n", kRunLogCap);
  // Said even by a quiet run: nothing else would record it.
  if (problem.empty()) return;
  if (folder.empty()) {
    run.machine.display().HostLine(HostStream::Err, "vorlane: warning: run log " + std::string(kRunLogName) +
                                                        ": no folder for it (no home folder; give --log-dir FOLDER "
                                                        "or VORLANE_LOG_DIR): this run is recorded nowhere");
    return;
  }
  run.machine.display().HostLine(
      HostStream::Err,
      "vorlane: warning: run log " + HostPathForHost(folder + "/" + std::string(kRunLogName)) + ": " + problem);
}

}  // namespace vorlane
