#pragma once
// The host's system log (syslog), for a run's summary line.

#include <string_view>

namespace vorlane {

// One message as "vorlane[pid]", facility user; a failed run's as an error,
// others as information.
void SendToSystemLog(bool failed, std::string_view line);

}  // namespace vorlane
