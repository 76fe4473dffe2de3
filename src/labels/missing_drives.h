#pragma once
// Labels whose target is not found. A label is stale only when its YAPP
// directory is there and its target is not: the labels of a YAPP directory
// whose drive is not mapped, whose drive's folder is missing or which is
// missing itself (a disk not mounted at night) are kept as they are, and so
// is a label whose target could not be looked at (a device error, a folder
// that cannot be read). The run says so once per YAPP directory.

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;

class MissingDrives {
 public:
  explicit MissingDrives(Run& run) : run_(run) {}

  // Asked when DOS answered the lookup of a label's path with error;
  // yapp_drive_index is the YAPP directory its path was resolved in (as
  // ResolveYappPath gives it: 1 to 8, 0 for the first): true when the label
  // is kept all the same. A label of no YAPP directory (a drive letter
  // beyond the list) is dropped as before.
  bool KeepsLabel(uint8_t yapp_drive_index, DosError lookup);

  // One warning per YAPP directory that kept labels: "drive D: (/srv/bbs/d)
  // is not there: its 12 labels are kept".
  void Warn();

 private:
  enum class Presence : uint8_t { Unknown, There, Missing };
  static constexpr size_t kItems = 9;  // YappDriveIndex 1 to 8 (0 takes the first)

  Run& run_;
  std::array<Presence, kItems> presence_{};
  std::array<int, kItems> kept_missing_{};   // labels of a directory that is not there
  std::array<int, kItems> kept_unlooked_{};  // labels whose lookup failed otherwise
  std::array<DosError, kItems> first_error_{};
};

// The warning for a YAPP directory item (such as "D:\PUB\") that is not
// there, and whose labels, count of them, are kept.
std::string MissingDriveWarning(Run& run, const std::string& item, int count);
// The same without the labels: "drive D: (/srv/bbs/d) is not there".
std::string MissingDriveText(Run& run, const std::string& item);

}  // namespace vorlane
