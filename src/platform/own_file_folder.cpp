#include "platform/own_file_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/dos_host_paths.h"

namespace vorlane {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace

OwnFileFacts OwnFileFacts::FromHost(const std::string& executable_folder) {
  OwnFileFacts facts;
  facts.log_dir = Environment("VORLANE_LOG_DIR");
  struct stat marker;
  facts.build_tree = stat(JoinHostPath(executable_folder, std::string(kBuildTreeMarker)).c_str(), &marker) == 0 &&
                     S_ISREG(marker.st_mode);
  facts.root = geteuid() == 0;
  facts.state_home = Environment("XDG_STATE_HOME");
  facts.home = Environment("HOME");
  if (!IsAbsolute(facts.home)) {
    // cron and service managers set HOME as a rule; a bare environment
    // (env -i) still has the user's home in the password file.
    if (const passwd* user = getpwuid(geteuid()); user != nullptr && user->pw_dir != nullptr) facts.home = user->pw_dir;
  }
  return facts;
}

std::optional<std::string> ChooseOwnFileFolder(const OwnFileFacts& facts) {
  if (!facts.log_dir.empty()) return facts.log_dir;
  if (facts.build_tree) return std::string();
  if (facts.root) return std::string(kRootOwnFileFolder);
  // The XDG rule: a relative XDG_STATE_HOME is to be ignored.
  if (IsAbsolute(facts.state_home)) return facts.state_home + "/vorlane";
  if (IsAbsolute(facts.home)) return facts.home + "/.local/state/vorlane";
  return std::nullopt;
}

}  // namespace vorlane
