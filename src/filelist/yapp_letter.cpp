#include "filelist/yapp_letter.h"

#include <string>

#include "labels/yapp_path.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

}  // namespace

char MapYappLetter(Run& run, std::string_view real_path, char letter) {
  RunState& state = run.state;
  // On the Linux FBB the item that holds the directory gives its letter.
  if (state.LinuxFbb) {
    if (const int j = YappItemHolding(state.YappDrives, real_path); j != 0)
      state.YappDriveIndex = static_cast<uint8_t>(j);
    return state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8 ? static_cast<char>('A' + state.YappDriveIndex - 1)
                                                                  : letter;
  }
  for (int j = 1; j <= kYappItemsSearched; ++j) {
    if (YappItemView(state.YappDrives, j).find(real_path) != std::string_view::npos) {
      state.YappDriveIndex = static_cast<uint8_t>(j);
    }
  }
  if (state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8) {
    return static_cast<char>('A' + state.YappDriveIndex - 1);
  }
  return letter;
}

}  // namespace vorlane
