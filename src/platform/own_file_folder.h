#pragma once
// Where the program's own files go (the debug log VORLANE.LOG and the run
// log VORLANE.RUN). An installed program never writes into its own folder
// (a bin folder), whoever runs it; only a build tree keeps them beside the
// executable, which the build tells by a marker file it writes there and
// `make install` does not install.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The marker the build writes beside the executable.
inline constexpr std::string_view kBuildTreeMarker = ".vorlane-build-tree";
// Root's folder for them: the logs of a system service.
inline constexpr std::string_view kRootOwnFileFolder = "/var/log/vorlane";

// What the choice depends on.
struct OwnFileFacts {
  std::string log_dir;      // VORLANE_LOG_DIR; empty when unset
  bool build_tree = false;  // the build's marker stands beside the executable
  bool root = false;        // the effective user is root
  std::string state_home;   // XDG_STATE_HOME; empty when unset
  std::string home;         // HOME, else the user's home in the password file

  // The facts of this process, for an executable in that folder.
  static OwnFileFacts FromHost(const std::string& executable_folder);
};

// The folder of the own files: VORLANE_LOG_DIR when it is set; "" (beside
// the executable) in a build tree; for root /var/log/vorlane; otherwise
// $XDG_STATE_HOME/vorlane (an absolute one), else ~/.local/state/vorlane.
// nullopt when there is no such place (no home known): the own files cannot
// be made then.
std::optional<std::string> ChooseOwnFileFolder(const OwnFileFacts& facts);

}  // namespace vorlane
