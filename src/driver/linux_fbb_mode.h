#pragma once
// A run on a Linux FBB installation: chosen by --fbb-conf FILE or, as the
// Linux FBB itself reads it, the environment variable FBBCONF. Everything
// comes from that fbb.conf: the drives A to H are its fbbdos folders (the
// VORLANE_DRIVE_ variables and FBB are not read), the label folder is its
// data folder, VORLANE.CFG lies beside fbb.conf, and INIT.SRV is not read.
// The label folder and the folder of fbb.conf are drives of their own (I:
// and J:, which the Linux FBB never uses) unless they are the folder of one
// of its drives.

#include <optional>
#include <string>

#include "config/linux_fbb.h"

namespace vorlane {

struct CommandLine;
class DriveMap;
struct Run;

struct LinuxFbbMode {
  LinuxFbbConfig config;
  char data_drive = 'I';  // the drive whose root is the label folder
  char conf_drive = 'J';  // the drive whose root holds fbb.conf and VORLANE.CFG
};

// The fbb.conf a run takes (--fbb-conf, else FBBCONF); empty for a classic run.
std::string ChosenFbbConf(const CommandLine& line);

// Reads and takes fbb.conf. nullopt, with the line for standard error
// ("vorlane: FILE line N: key = value: why"), when it cannot be used.
std::optional<LinuxFbbMode> LoadLinuxFbbMode(const std::string& path, std::string& error);

// The drives of the mode, in place of the classic ones.
DriveMap LinuxFbbDrives(const LinuxFbbMode& mode);

// In the run: the folder of VORLANE.CFG (in place of FBB), and the values a
// classic run takes from INIT.SRV.
void TakeLinuxFbbFolder(Run& run, const LinuxFbbMode& mode);
void TakeLinuxFbbValues(Run& run, const LinuxFbbMode& mode);

}  // namespace vorlane
