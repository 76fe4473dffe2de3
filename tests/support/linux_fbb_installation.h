#pragma once
// A Linux FBB installation made by tools/make_linfbb.py in a temporary
// folder (Debian's layout below it: etc/ax25/fbb/fbb.conf, var/ax25/fbb
// with yapplbl.dat and the fbbdos drives), and runs of the binary on it
// with nothing but fbb.conf to go by: no drive variables, no FBB, started
// in a folder that lies on none of its drives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

// One record of the Linux FBB's label file, 160 or 168 bytes.
struct LinuxFbbLabel {
  std::string path;
  std::string text;
  std::string owner;
  int64_t number = 0;
  int64_t created = 0;
};

std::vector<LinuxFbbLabel> LinuxFbbLabels(std::string_view bytes, size_t record_size);

class LinuxFbbInstallation {
 public:
  explicit LinuxFbbInstallation(int record_size = 168, char new_labels = 'Y');

  std::string Host(std::string_view relative) const { return dir_.Path(relative); }
  const TempDir& dir() const { return dir_; }
  std::string Conf() const { return Host("etc/ax25/fbb/fbb.conf"); }
  std::string DataFolder() const { return Host("var/ax25/fbb"); }
  std::string LabelFile() const { return dir_.ReadFile("var/ax25/fbb/yapplbl.dat"); }
  // The file list, wherever the letter case of its name put it.
  std::string List() const;

  // --fbb-conf with the installation's fbb.conf, then the arguments given.
  BinaryResult Run(std::vector<std::string> args = {},
                   std::vector<std::pair<std::string, std::string>> extra_env = {}) const;
  // The same with only what is given: FBBCONF set there, or another file.
  BinaryResult RunWith(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env) const;

 private:
  TempDir dir_;
};

// The names in a host folder (not "." and ".."), sorted.
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace vorlane::testing
