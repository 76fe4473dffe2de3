// Where a drive is on the host, as text for the program's messages: a drive
// whose folder is missing still has the folder it is mapped to.

#include "platform/dos/dos.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_state.h"
#include "platform/cp437.h"

namespace vorlane {

std::string Dos::DriveFolderText(uint8_t drive) const {
  const std::string* root = impl_->drives.Root(drive);
  return root == nullptr ? std::string() : HostTextToDos(*root);
}

std::vector<std::string> Dos::DriveNotes() const { return impl_->drives.Notes(); }

std::optional<std::string> Dos::DosPathOfHostPath(std::string_view host_path) const {
  return impl_->drives.DosPathForHost(TidyHostPath(host_path));
}

std::string Dos::UnreachableReason(std::string_view dos_path) const {
  int drive = impl_->drives.StartDrive();
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    const char letter = dos_path[0];
    if (letter >= 'a' && letter <= 'z') drive = letter - 'a' + 1;
    if (letter >= 'A' && letter <= 'Z') drive = letter - 'A' + 1;
  }
  std::string reason = drive == 0 ? std::string() : impl_->drives.UnreachableReason(drive);
  return reason.empty() ? "not on a mapped drive" : reason;
}

}  // namespace vorlane
