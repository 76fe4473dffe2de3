#include "platform/system_log.h"

#include <syslog.h>

#include <string>

namespace vorlane {

void SendToSystemLog(bool failed, std::string_view line) {
  const std::string text(line);
  openlog("vorlane", LOG_PID, LOG_USER);
  syslog(failed ? LOG_ERR : LOG_INFO, "%s", text.c_str());
  closelog();
}

}  // namespace vorlane
