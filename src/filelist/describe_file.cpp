#include "filelist/describe_file.h"

#include "run/run.h"

namespace vorlane {

std::string DescribeFile(Run& run, std::string_view /*yapp_name*/, std::string_view /*dos_path*/) {
  std::string description = run.state.DefaultDescription;
  description += '\0';
  return description;
}

}  // namespace vorlane
