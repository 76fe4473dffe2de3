#include "filelist/yapp_letter.h"

#include <string>

#include "labels/yapp_path.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

}  // namespace

int MappedYappItem(const Run& run, std::string_view real_path) {
  const RunState& state = run.state;
  // On the Linux FBB the item that holds the directory gives its letter.
  if (state.LinuxFbb) return YappItemHolding(state.YappDrives, real_path);
  int item = 0;
  for (int j = 1; j <= kYappItemsSearched; ++j) {
    if (YappItemView(state.YappDrives, j).find(real_path) != std::string_view::npos) item = j;
  }
  return item;
}

char MapYappLetter(Run& run, std::string_view real_path, char letter) {
  return MapYappLetter(run, MappedYappItem(run, real_path), letter);
}

char MapYappLetter(Run& run, int item, char letter) {
  RunState& state = run.state;
  if (item != 0) state.YappDriveIndex = static_cast<uint8_t>(item);
  if (state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8) {
    return static_cast<char>('A' + state.YappDriveIndex - 1);
  }
  return letter;
}

std::string ListedFbbPath(Run& run, int item, std::string_view yapp_path) {
  std::string fbb_path(yapp_path);
  const char letter = MapYappLetter(run, item, fbb_path.empty() ? '\0' : fbb_path[0]);
  if (!fbb_path.empty()) fbb_path[0] = letter;
  return fbb_path;
}

}  // namespace vorlane
