#pragma once
// The Linux FBB's own start on a test installation: Debian's xfbbd in its
// init mode (-i: every start-up step, t_label's check of yapplbl.dat among
// them, in src/init.c; then it ends, before it opens any port or its client
// socket, src/xfbbd.c), bounded in time. Its configuration folder gets the
// package's files from /etc/ax25/fbb where it has none of its own and a
// port.sys of no TNC; the folders it insists on are made. It asks before
// it makes each file it misses: every answer is Y.

#include <string>

#include "support/run_binary.h"

namespace vorlane::testing {

// Where the package is not installed: the reason a test is skipped; empty
// when xfbbd can be started.
std::string LinuxFbbStartMissing();

struct LinuxFbbFolders {
  std::string conf;        // fbb.conf, and its configuration folder ("config")
  std::string config;      // the folder "config" names
  std::string data;        // "data": yapplbl.dat
  std::string messages;    // "messages"
  std::string compressed;  // "compressed"
};

// Makes what xfbbd needs in the folders and starts it once (at most a
// minute). Its exit code is 2 when it went through every start-up step.
BinaryResult StartLinuxFbbOnce(const LinuxFbbFolders& folders, const std::string& cwd);

}  // namespace vorlane::testing
