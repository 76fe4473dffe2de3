#include "filelist/describe_file.h"

#include "describe/archive_file.h"
#include "filelist/better_description.h"
#include "platform/dos/dos_files.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {

// A file the description would read that cannot be opened (one gone since
// the folder was read is passed over by the caller): a warning that names
// it; it is described as it would be without its bytes.
void WarnIfUnreadable(Run& run, std::string_view dos_path, const SearchRec* found) {
  DosError opened = DosError::None;
  if (found != nullptr) {
    opened = run.machine.dos().CheckReadable(dos_path, *found);
  } else {
    ByteFile file(run.machine.dos());
    opened = file.Open(dos_path, FileAccess::Read);
    if (opened == DosError::None) IgnoreDosError(file.Close());  // only read from: nothing to lose
  }
  if (opened == DosError::None) return;
  if (opened == DosError::FileNotFound || opened == DosError::PathNotFound) return;
  Warn(run, std::string(dos_path) + " cannot be read (DOS error " + std::to_string(ErrorNumber(opened)) +
                "): described without its contents");
}

std::string DescribeFile(Run& run, std::string_view yapp_name, std::string_view dos_path, const SearchRec* found) {
  // An archive the better sources read stays open for the classic ones.
  ArchiveFile archive(run.machine.dos());
  std::optional<std::string> better = BetterDescription(run, dos_path, &archive);
  if (better) {
    archive.Close();
    return std::move(*better);
  }
  std::string description = ClassicDescription(run, yapp_name, dos_path, &archive);
  archive.Close();
  // Nothing described it: where that is because it could not be read, the
  // sysop is told which file it is.
  if (std::string_view(description).substr(0, description.find('\0')) == run.state.DefaultDescription &&
      (found == nullptr || !found->OpenedForReading())) {
    WarnIfUnreadable(run, dos_path, found);
  }
  return description;
}

void WarnIfFolderUnread(Run& run, const std::string& real_path, DosError search) {
  // A folder or drive that is not there is said where its labels are kept.
  if (search == DosError::None || search == DosError::NoMoreFiles || search == DosError::FileNotFound ||
      search == DosError::PathNotFound || search == DosError::InvalidDrive) {
    return;
  }
  Warn(run,
       real_path + " cannot be read (DOS error " + std::to_string(ErrorNumber(search)) + "): its block lists no files");
}

}  // namespace vorlane
