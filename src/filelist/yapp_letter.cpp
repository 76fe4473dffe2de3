#include "filelist/yapp_letter.h"

#include <string>

#include "labels/yapp_path.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

}  // namespace

int YappItemHolding(const Run& run, std::string_view real_path) {
  int holding = 0;
  for (int j = 1; j <= kYappItemsSearched; ++j) {
    if (YappItemView(run.state.YappDrives, j).find(real_path) != std::string_view::npos) holding = j;
  }
  return holding;
}

char MapYappLetter(Run& run, std::string_view real_path, char letter) {
  return MapYappLetter(run, YappItemHolding(run, real_path), letter);
}

char MapYappLetter(Run& run, int item_holding, char letter) {
  RunState& state = run.state;
  if (item_holding != 0) state.YappDriveIndex = static_cast<uint8_t>(item_holding);
  if (state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8) {
    return static_cast<char>('A' + state.YappDriveIndex - 1);
  }
  return letter;
}

}  // namespace vorlane
