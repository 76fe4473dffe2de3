#include "support/built_program.h"

#include <filesystem>
#include <fstream>

#include "platform/own_file_folder.h"

namespace vorlane::testing {

std::string CopyBuiltProgram(const std::string& binary, const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string copy = folder + "/" + name;
  fs::copy_file(binary, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all);
  std::ofstream(folder + "/" + std::string(kBuildTreeMarker));
  return copy;
}

}  // namespace vorlane::testing
