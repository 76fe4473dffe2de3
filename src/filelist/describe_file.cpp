#include "filelist/describe_file.h"

#include "filelist/better_description.h"

namespace vorlane {

std::string DescribeFile(Run& run, std::string_view yapp_name, std::string_view dos_path) {
  if (std::optional<std::string> better = BetterDescription(run, dos_path)) return std::move(*better);
  return ClassicDescription(run, yapp_name, dos_path);
}

}  // namespace vorlane
