#include "labels/yapp_path.h"

#include "run/run.h"

namespace vorlane {

std::string YappItem(std::string_view yapp_drives, int j) { return std::string(YappItemView(yapp_drives, j)); }

std::string_view YappItemView(std::string_view yapp_drives, int j) {
  if (j < 1) return {};
  size_t start = 0;
  for (int k = 1; k < j; ++k) {
    const size_t comma = yapp_drives.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const size_t comma = yapp_drives.find(',', start);
  if (comma == std::string_view::npos) return {};
  return yapp_drives.substr(start, comma - start);
}

std::string ResolveYappPath(Run& run, std::string_view yapp_path) {
  const std::string_view rest = yapp_path.size() > 3 ? yapp_path.substr(3) : std::string_view();
  if (!yapp_path.empty() && yapp_path.front() >= 'A' && yapp_path.front() <= 'H') {
    run.state.YappDriveIndex = static_cast<uint8_t>(yapp_path.front() - 'A' + 1);
  }
  // Index 0 (nothing chosen yet) takes the first item, as index 1 does.
  const int index = run.state.YappDriveIndex == 0 ? 1 : run.state.YappDriveIndex;
  std::string path = YappItem(run.state.YappDrives, index);
  path += rest;
  return path;
}

}  // namespace vorlane
