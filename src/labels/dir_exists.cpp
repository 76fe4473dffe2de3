#include "labels/dir_exists.h"

#include <string>

#include "run/run.h"

namespace vorlane {

bool DirExists(Run& run, std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string probe(path);
  probe += "\\.";
  uint8_t attributes = 0;
  return run.machine.dos().GetAttributes(probe, attributes) == DosError::None && (attributes & kAttrDirectory) != 0;
}

}  // namespace vorlane
