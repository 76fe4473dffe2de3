#include "driver/linux_fbb_mode.h"

#include <cstdlib>

#include "driver/command_line.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/drives.h"
#include "platform/host_config_file.h"
#include "platform/cp437.h"
#include "run/run.h"

namespace vorlane {
namespace {

std::string DriveRoot(char letter) { return std::string(1, letter) + ":\\"; }

// The drive whose folder is `folder`, or `fallback` when none is.
char DriveOfFolder(const LinuxFbbConfig& config, const std::string& folder, char fallback) {
  for (int drive = 0; drive < kFbbDosDrives; ++drive) {
    if (config.drives[static_cast<size_t>(drive)] == folder) return static_cast<char>('A' + drive);
  }
  return fallback;
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  const auto cwd = CurrentHostDirectory();
  return cwd ? JoinHostPath(*cwd, path) : path;
}

}  // namespace

std::string ChosenFbbConf(const CommandLine& line) {
  if (!line.fbb_conf.empty()) return line.fbb_conf;
  const char* variable = std::getenv("FBBCONF");
  return variable == nullptr ? std::string() : std::string(variable);
}

std::optional<LinuxFbbMode> LoadLinuxFbbMode(const std::string& given, std::string& error) {
  const std::string path = Absolute(given);
  std::string bytes;
  std::string reason;
  if (!ReadHostConfigFile(path, bytes, reason)) {
    error = "vorlane: the Linux FBB's configuration " + path + " cannot be read: " + reason;
    return std::nullopt;
  }
  LinuxFbbMode mode;
  auto config = TakeLinuxFbbConfig(FbbConf::Parse(bytes), path, error);
  if (!config) {
    error = "vorlane: " + error;
    return std::nullopt;
  }
  mode.config = std::move(*config);
  const FbbConfValue& data = mode.config.data;
  if (!IsHostFolder(data.text)) {
    error = "vorlane: " + path + " line " + std::to_string(data.line) + ": data = " + data.text +
            ": no such folder (the folder of yapplbl.dat)";
    return std::nullopt;
  }
  mode.data_drive = DriveOfFolder(mode.config, data.text, 'I');
  mode.conf_drive =
      mode.config.conf_folder == data.text ? mode.data_drive : DriveOfFolder(mode.config, mode.config.conf_folder, 'J');
  return mode;
}

DriveMap LinuxFbbDrives(const LinuxFbbMode& mode) {
  DriveMap drives;
  for (int drive = 0; drive < kFbbDosDrives; ++drive) {
    const std::string& folder = mode.config.drives[static_cast<size_t>(drive)];
    if (!folder.empty()) drives.Map(static_cast<char>('A' + drive), folder);
  }
  drives.Map(mode.data_drive, mode.config.data.text);
  drives.Map(mode.conf_drive, mode.config.conf_folder);
  // A path without a drive letter in VORLANE.CFG is beside fbb.conf, where
  // a classic one is beside INIT.SRV.
  drives.SetStartDrive(mode.conf_drive);
  return drives;
}

void TakeLinuxFbbFolder(Run& run, const LinuxFbbMode& mode) { run.state.FbbDir = DriveRoot(mode.conf_drive); }

void TakeLinuxFbbValues(Run& run, const LinuxFbbMode& mode) {
  RunState& state = run.state;
  const LinuxFbbConfig& config = mode.config;
  state.BbsCall = HostTextToDos(config.callsign.text);
  state.SysopCall = HostTextToDos(config.sysop.text);
  state.UserDirPath = DriveRoot(mode.data_drive);
  // A label's letter is the drive itself: C:\yapp\util\x is C:\ and
  // yapp\util\x, on every drive alike.
  state.YappDrives.clear();
  for (int drive = 0; drive < kFbbDosDrives; ++drive)
    state.YappDrives += DriveRoot(static_cast<char>('A' + drive)) + ",";
  // The list shows the YAPP folder, under its own path.
  std::string root(1, static_cast<char>('A' + config.yapp_drive));
  root += ':';
  if (!config.yapp_below.empty()) {
    std::string below = HostTextToDos(config.yapp_below);
    for (char& c : below) {
      if (c == '/') c = '\\';
    }
    root += "\\" + below;
  }
  state.ListRoots = {root};
  state.MailIn = config.import.text;
  state.FbbConfPath = config.conf_path;
  state.FbbConfLines = {{"callsign", config.callsign.line}, {"sysop", config.sysop.line},
                        {"data", config.data.line},         {"fbbdos", config.fbbdos.line},
                        {"yapp", config.yapp.line},         {"import", config.import.line}};
}

}  // namespace vorlane
