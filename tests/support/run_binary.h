#pragma once
// Runs the real vorlane binary for end-to-end tests.

#include <map>
#include <string>
#include <vector>

namespace vorlane::testing {

struct BinaryRun {
  std::string binary = VORLANE_BINARY;  // or VORLANE_FAULTY_BINARY
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // the whole environment, besides PATH
  std::string cwd;                         // empty: the test's own
  std::string stdin_data;                  // standard input (ends after it)
  // The host's limit on the size of a file the run writes (a full disk for
  // that file: writes beyond it fail, as the program ignores SIGXFSZ); 0
  // for none. The run starts with SIGXFSZ at its default, as from a shell.
  size_t file_size_limit = 0;
  int timeout_seconds = 0;  // 0: none; else the run is killed (SIGALRM) after it
  // A signal already there at the program's first instruction (0 none): sent
  // to the child, blocked, before the exec, so that the program meets it as
  // soon as it lets it in, however early that is.
  int pending_signal = 0;
  // Run as this user id (its group the same number, no others) when not -1:
  // what a sysop's user meets, where root may write any folder.
  int user = -1;
};

struct BinaryResult {
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, if one did (SIGALRM: it timed out)
  std::string out;
  std::string err;
};

BinaryResult RunVorlaneBinary(const BinaryRun& run);

// For a forked child that has set up its descriptors: becomes the binary,
// with no display, in cwd, with nothing else in its environment.
[[noreturn]] void ExecVorlaneInChild(const std::string& cwd);

}  // namespace vorlane::testing
