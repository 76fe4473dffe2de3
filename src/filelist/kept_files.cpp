#include "filelist/kept_files.h"

#include <algorithm>

#include "labels/label_file.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_host_paths.h"
#include "run/debug_log.h"
#include "run/run.h"
#include "run/run_log.h"

namespace vorlane {
HostFileIdentity HostFileIdentityOfDosPath(Run& run, std::string_view dos_path) {
  return HostFileIdentityOf(run.machine.dos().HostPathOf(dos_path));
}

KeptFiles::KeptFiles(Run& run) : run_(run) {
  const RunState& state = run.state;
  Dos& dos = run.machine.dos();
  std::vector<std::string> hosts = {dos.HostPathOf(state.FooterPath), dos.HostPathOf(state.FbbDir + "INIT.SRV"),
                                    dos.HostPathOf(state.FbbDir + "VORLANE.CFG"), DebugLogHostPath(run)};
  for (std::string_view name : {kLabelFileName, kNewLabelFileName, kOldLabelFileName}) {
    hosts.push_back(dos.HostPathOf(LabelFilePath(state.UserDirPath, name)));
  }
  const std::string label_folder = dos.HostPathOf(state.UserDirPath);
  hosts.push_back(label_folder);  // the lock's
  if (const std::string& own = run.machine.own_file_folder(); !own.empty()) {
    const std::string run_log = JoinHostPath(own, kRunLogName);
    hosts.push_back(run_log);
    hosts.push_back(run_log + ".1");
  }
  for (const std::string& host : hosts) {
    if (!host.empty()) files_.push_back(HostFileIdentityOf(host));
  }
  // The label backups are in the label folder's hidden place.
  if (!label_folder.empty()) folders_.push_back(HostFileIdentityOf(JoinHostPath(label_folder, kHiddenPlace)));
}

bool KeptFiles::Reaches(std::string_view dos_path) const {
  const HostFileIdentity target = HostFileIdentityOfDosPath(run_, dos_path);
  return std::any_of(files_.begin(), files_.end(), [&](const auto& kept) { return SameHostFile(target, kept); }) ||
         std::any_of(folders_.begin(), folders_.end(), [&](const auto& kept) { return InHostFolder(target, kept); });
}

}  // namespace vorlane
