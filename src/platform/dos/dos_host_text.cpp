// Where a drive is on the host, as text for the program's messages: a drive
// whose folder is missing still has the folder it is mapped to.

#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "platform/cp437.h"

namespace vorlane {

std::string Dos::DriveFolderText(uint8_t drive) const {
  const std::string* root = impl_->drives.Root(drive);
  return root == nullptr ? std::string() : HostTextToDos(*root);
}

}  // namespace vorlane
