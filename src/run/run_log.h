#pragma once
// The run log: every run, debug or not, appends one line to VORLANE.RUN in
// the folder of the debug log (and, when the setting Syslog says Y, sends it
// to the system log too):
//   2026-12-03 03:30:01 exit=0 labels=14 dropped=5 added=3 dirs=10 files=27
//   list=4711 work=0.021s warnings=0
// (one line), the warnings' texts after " -- " when there are some, and for
// a failed run why it failed after " -- failed: " (the text of its
// "vorlane:" line, else the exit report's words). A line is appended whole
// or not at all (platform/capped_log). It is
// never emptied; at 64 KiB it becomes VORLANE.RUN.1 and a new one starts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;
struct RunState;
struct LocalTime;

inline constexpr std::string_view kRunLogName = "VORLANE.RUN";
inline constexpr size_t kRunLogCap = size_t{64} * 1024;

// The line, without its end; failure is why a failed run failed (host
// text), empty for a run that went well.
std::string RunLogLine(const RunState& state, int code, uint64_t work_ms, const LocalTime& now,
                       std::string_view failure = {});

// Appends the run's line (and sends it to the system log when asked); a
// log that cannot be written is a warning on standard error, after the run.
void AppendRunLog(Run& run, int code, uint64_t work_ms, std::string_view failure = {});

}  // namespace vorlane
