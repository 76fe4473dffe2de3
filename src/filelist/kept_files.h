#pragma once
// The files of an installation no list is ever written over: the footer,
// INIT.SRV, VORLANE.CFG, the label files (YAPPLBL.DAT, .NEW, .OLD and the
// backups in the label folder's hidden place), the label folder the run's
// lock is on, the run log and the debug log. A list's path is judged by the
// host file it reaches (platform/dos/dos_host_identity), so no link to a
// folder, link to ".", alias, ".." or letter case makes it another name for
// one of them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_host_identity.h"

namespace vorlane {

struct Run;

class KeptFiles {
 public:
  explicit KeptFiles(Run& run);

  // Whether the DOS path reaches one of the kept files.
  bool Reaches(std::string_view dos_path) const;

 private:
  Run& run_;
  std::vector<HostFileIdentity> files_;
  std::vector<HostFileIdentity> folders_;  // every file in them is kept
};

// Where a DOS path reaches on the host, for comparing lists with each other.
HostFileIdentity HostFileIdentityOfDosPath(Run& run, std::string_view dos_path);

}  // namespace vorlane
