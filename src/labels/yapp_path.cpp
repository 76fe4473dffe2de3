#include "labels/yapp_path.h"

#include <algorithm>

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

int YappItemHolding(std::string_view yapp_drives, std::string_view dos_path) {
  constexpr int kLetteredItems = 8;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int j = 1; j <= kLetteredItems; ++j) {
    std::string_view item = YappItemView(yapp_drives, j);
    if (!item.empty() && item.back() == '\\') item.remove_suffix(1);
    if (item.empty() || dos_path.size() < item.size()) continue;
    if (dos_path.size() > item.size() && dos_path[item.size()] != '\\') continue;
    if (std::equal(item.begin(), item.end(), dos_path.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
      return j;
    }
  }
  return 0;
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
