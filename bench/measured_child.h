#pragma once
// Children timed and measured one by one: their wall time and their peak
// resident memory. A child inherits its parent's high-water mark through
// fork and exec, so every child is started by a fresh small launcher (the
// benchmark program itself, run again with kLaunchFlag) that measures it
// with wait4 and reports back through a pipe.

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::bench {

inline constexpr std::string_view kLaunchFlag = "--launch-measured";

struct ChildRun {
  double seconds = 0;
  long peak_kb = 0;
  int status = -1;  // the exit code; -1 when it died by a signal
};

// Runs argv (argv[0] a path) through a fresh launcher, with standard input
// from /dev/null and standard output to out_path, in this process's
// environment.
ChildRun RunMeasured(const std::vector<std::string>& argv, const std::string& out_path);

// The launcher's side: argv is out_path, then the child's argv. Prints the
// child's wall time, peak memory and exit code; returns 0.
int Launch(char** argv);

// The load average of the last minute, five and fifteen minutes, as text.
std::string LoadAverage();

}  // namespace vorlane::bench
