#pragma once
// The command line: options, and the classic word. Options may stand before
// or after the word, up to "--"; the first argument that is no option is the
// word: it switches the debug log on when it holds DEBUG after upper-casing
// (debug, /DEBUG, nodebug), and any further word is ignored, as it always
// was. "-debug" and "--debug" (any case) are that word written as an option.
// Any other argument that begins with "-" is no option the program knows:
// the usage on standard error and exit code 2, before anything is read or
// written ("--no-debug" among them: it never switches the log on), and so is
// an option that takes a value ("--fbb-conf FILE" or "--fbb-conf=FILE")
// given without one. "/?" as
// the word prints the help on standard output and also ends with 2: nothing
// ran. Short options may be written together ("-qv"). --drive, --fbb and
// --log-dir take a value (the next argument, or after "=") and stand for
// the variables VORLANE_DRIVE_L, FBB and VORLANE_LOG_DIR, which they win
// over.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

struct CommandLine {
  enum class Action {
    Run,
    Help,          // --help, -h: the help, exit 0
    Version,       // --version: exit 0
    DosHelp,       // "/?": the help, exit 2
    BadOption,     // an option not known: the usage on standard error, exit 2
    MissingValue,  // an option without its value: the same
  };
  Action action = Action::Run;
  bool debug = false;
  bool quiet = false;
  bool verbose = false;
  bool no_show = false;
  bool check = false;  // --check: say what a run would do, writing nothing
  // What stands for the environment: --drive L=FOLDER (in their order),
  // --fbb DOSPATH, --log-dir FOLDER.
  std::vector<std::pair<char, std::string>> drives;
  std::optional<std::string> fbb;
  std::optional<std::string> log_dir;
  std::string fbb_conf;    // --fbb-conf FILE: the Linux FBB's fbb.conf
  std::string bad_option;  // for BadOption and MissingValue: the argument as given
  std::string problem;     // what is wrong with its value; empty: no such option
  std::string suggestion;  // the known option it was likely meant to be, or empty
};

CommandLine ParseCommandLine(std::span<const std::string> args);

// The help: the usage line and every option of the table, the environment,
// the exit codes.
std::string HelpText();
// The usage line and a pointer to --help, as a bad option gets it.
std::string ShortUsage();

}  // namespace vorlane
