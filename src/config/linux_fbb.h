#pragma once
// What a Linux FBB installation's fbb.conf tells the program, taken as the
// Linux FBB takes it: the BBS call ("callsign": up to 39 characters, upper
// case, a trailing "." cut), the sysop ("sysop": up to 6 characters, upper
// case), the folder of its label file yapplbl.dat ("data"), its DOS drives A
// to H ("fbbdos": up to eight folders split on blanks, commas and tabs, "*"
// for none), the YAPP folder ("yapp", which lies on one of those drives) and
// its import file ("import"). Where the Linux FBB falls back on a default
// built into it, which differs between builds, a missing line is an error
// here: the program cannot know which build wrote the file. Folders must be
// absolute host paths.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "config/fbb_conf.h"

namespace vorlane {

// One value and the line of fbb.conf it came from.
struct FbbConfValue {
  std::string text;
  int line = 0;
};

inline constexpr int kFbbDosDrives = 8;  // A to H

struct LinuxFbbConfig {
  std::string conf_path;    // the host path of fbb.conf
  std::string conf_folder;  // its folder, where VORLANE.CFG is looked for
  FbbConfValue callsign;    // as the Linux FBB keeps it
  FbbConfValue sysop;
  FbbConfValue data;  // the label folder, a host path
  FbbConfValue fbbdos;
  FbbConfValue yapp;
  FbbConfValue import;
  // The host folder of each drive A to H; empty for a "*".
  std::array<std::string, kFbbDosDrives> drives;
  // The YAPP folder's drive (0 = A) and its path below the drive's folder
  // ("yapp", "pub/yapp"; empty when it is the drive's folder itself).
  int yapp_drive = 0;
  std::string yapp_below;
};

// The values of a parsed fbb.conf, or (in `error`) the first one that is
// missing or unusable: the file, the key and the line, and what is wrong.
std::optional<LinuxFbbConfig> TakeLinuxFbbConfig(const FbbConf& conf, std::string_view conf_path, std::string& error);

}  // namespace vorlane
