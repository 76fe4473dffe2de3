#include "labels/missing_drives.h"

#include "labels/dir_exists.h"
#include "labels/yapp_path.h"
#include "platform/cp437.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

std::string Labels(int count) {
  return count == 1 ? "its label is kept" : "its " + std::to_string(count) + " labels are kept";
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string MissingDriveText(Run& run, const std::string& item) {
  Dos& dos = run.machine.dos();
  if (item.size() < 2 || item[1] != ':' || !IsDriveLetter(item[0])) return item + " is not there";
  const char letter = static_cast<char>(item[0] & ~0x20);
  const std::string drive = std::string(1, letter) + ":";
  const std::string folder = dos.DriveFolderText(static_cast<uint8_t>(letter - 'A' + 1));
  if (folder.empty() && run.state.LinuxFbb) return "drive " + drive + " (* in fbbdos) is not there";
  if (folder.empty()) return "drive " + drive + " (VORLANE_DRIVE_" + letter + " is not set) is not there";
  if (!DirExists(run, drive + "\\")) return "drive " + drive + " (" + folder + ") is not there";
  return item + " (" + HostTextToDos(dos.HostPathOf(item)) + ") is not there";
}

std::string MissingDriveWarning(Run& run, const std::string& item, int count) {
  return MissingDriveText(run, item) + ": " + Labels(count);
}

bool MissingDrives::KeepsLabel(uint8_t yapp_drive_index, DosError lookup) {
  const size_t index = yapp_drive_index == 0 ? 1 : yapp_drive_index;
  if (index >= kItems) return false;
  const std::string item = YappItem(run_.state.YappDrives, static_cast<int>(index));
  if (item.empty()) return false;
  if (presence_[index] == Presence::Unknown) {
    presence_[index] = DirExists(run_, item) ? Presence::There : Presence::Missing;
  }
  if (presence_[index] == Presence::Missing) {
    ++kept_missing_[index];
    return true;
  }
  // On a directory that is there, "not found" is the one answer that says
  // the target is gone.
  if (lookup == DosError::FileNotFound || lookup == DosError::PathNotFound) return false;
  if (kept_unlooked_[index]++ == 0) first_error_[index] = lookup;
  return true;
}

void MissingDrives::Warn() {
  for (size_t index = 1; index < kItems; ++index) {
    const std::string item = YappItem(run_.state.YappDrives, static_cast<int>(index));
    if (kept_missing_[index] > 0) WarnAndLog(run_, MissingDriveWarning(run_, item, kept_missing_[index]));
    if (kept_unlooked_[index] > 0) {
      const int count = kept_unlooked_[index];
      WarnAndLog(run_, std::to_string(count) + (count == 1 ? " label" : " labels") + " below " + item +
                           " could not be looked at (error " + std::to_string(ErrorNumber(first_error_[index])) +
                           "): " + (count == 1 ? "it is" : "they are") + " kept");
    }
  }
}

}  // namespace vorlane
