// Where things are on the host, as text for the program's messages: a sysop
// who reads "C:\FBB\SYSTEM\" also wants to know which host folder that is.

#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "platform/video/cp437.h"

namespace vorlane {

std::string Dos::HostPathText(std::string_view path) {
  ResolvedPath resolved;
  if (impl_->resolver.Resolve(path, resolved) != DosError::None || resolved.host_path.empty()) return {};
  return HostTextToDos(resolved.host_path);
}

std::string Dos::DriveFolderText(uint8_t drive) const {
  const std::string* root = impl_->drives.Root(drive);
  return root == nullptr ? std::string() : HostTextToDos(*root);
}

}  // namespace vorlane
