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
  // On the Linux FBB a directory's YAPP path names its drive itself.
  if (state.LinuxFbb) return letter;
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
