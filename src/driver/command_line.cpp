#include "driver/command_line.h"

#include <array>

#include "platform/cp437.h"

namespace vorlane {
namespace {

// The options, as --help lists them. A new option is a row here.
struct OptionRow {
  std::string_view short_name;  // "" for none
  std::string_view long_name;
  std::string_view help;
  void (*apply)(CommandLine& line);
};

constexpr std::array kOptions = {
    OptionRow{"-h", "--help", "print this help and exit",
              [](CommandLine& line) { line.action = CommandLine::Action::Help; }},
    OptionRow{"", "--version", "print the version and exit",
              [](CommandLine& line) { line.action = CommandLine::Action::Version; }},
    OptionRow{"-q", "--quiet", "no warnings on standard error, no closing line",
              [](CommandLine& line) {
                line.quiet = true;
                line.verbose = false;
              }},
    OptionRow{"-v", "--verbose", "with no display: each directory and file on standard output",
              [](CommandLine& line) {
                line.verbose = true;
                line.quiet = false;
              }},
    OptionRow{"", "--no-show", "the work and its screens, without the closing show",
              [](CommandLine& line) { line.no_show = true; }},
    OptionRow{"", "--check", "say what a run would find and do, and write nothing",
              [](CommandLine& line) { line.check = true; }},
    OptionRow{"", "--debug", "the debug log, as the word DEBUG", [](CommandLine& line) { line.debug = true; }},
};

const OptionRow* FindOption(std::string_view argument) {
  // The DOS habit: -Debug, -DEBUG, --DEBUG in any case are --debug.
  const std::string upper = AsciiUpper(argument);
  if (upper == "-DEBUG" || upper == "--DEBUG") argument = "--debug";
  for (const OptionRow& row : kOptions) {
    if (argument == row.long_name || (!row.short_name.empty() && argument == row.short_name)) return &row;
  }
  return nullptr;
}

constexpr std::string_view kUsage = "Usage: vorlane [OPTION]... [DEBUG]\n";

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
  CommandLine line;
  bool options_ended = false;
  bool word_seen = false;
  for (const std::string& argument : args) {
    if (!options_ended && argument == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      const OptionRow* option = FindOption(argument);
      if (option == nullptr) {
        line.action = CommandLine::Action::BadOption;
        line.bad_option = argument;
        return line;
      }
      option->apply(line);
      if (line.action != CommandLine::Action::Run) return line;
      continue;
    }
    if (!options_ended && argument == "-") {  // standard input means nothing here
      line.action = CommandLine::Action::BadOption;
      line.bad_option = argument;
      return line;
    }
    // The word; a word after it is ignored, as it always was.
    if (word_seen) continue;
    word_seen = true;
    if (argument == "/?") {
      line.action = CommandLine::Action::DosHelp;
      return line;
    }
    if (AsciiUpper(argument).find("DEBUG") != std::string::npos) line.debug = true;
  }
  return line;
}

std::string HelpText() {
  std::string text(kUsage);
  text +=
      "\n"
      "Sorts and compacts FBB's label file YAPPLBL.DAT, then writes the file list of\n"
      "the BBS's YAPP download directories, as VORLANE.CFG and FBB's INIT.SRV say.\n"
      "A word holding DEBUG (any case: debug, /DEBUG) traces every lookup to\n"
      "VORLANE.LOG; a second word is ignored. Without a terminal a run that goes\n"
      "well prints nothing, and every message goes to standard error. Every run\n"
      "appends a line to the run log VORLANE.RUN, beside VORLANE.LOG.\n"
      "\n"
      "Options:\n";
  for (const OptionRow& row : kOptions) {
    std::string names = row.short_name.empty() ? "    " : std::string(row.short_name) + ", ";
    names += row.long_name;
    text += "  " + names + std::string(names.size() < 16 ? 16 - names.size() : 1, ' ') + std::string(row.help) + "\n";
  }
  text +=
      "      --          the end of the options\n"
      "\n"
      "Environment:\n"
      "  FBB               the FBB system directory, a DOS path such as C:\\FBB\n"
      "  VORLANE_DRIVE_C   the host folder of DOS drive C: (any letter A to Z)\n"
      "  VORLANE_DISPLAY   terminal, none or window (default: terminal when\n"
      "                    standard output is a terminal; window: a desktop\n"
      "                    window showing the VGA as its monitor would)\n"
      "  VORLANE_SCREENSHOTS\n"
      "                    a folder that gets a PNG of the screen at each stage\n"
      "  VORLANE_LOG_DIR   the folder of VORLANE.LOG and the run log VORLANE.RUN;\n"
      "                    by default beside the program in its build tree, for\n"
      "                    root /var/log/vorlane, else $XDG_STATE_HOME/vorlane\n"
      "                    (XDG_STATE_HOME unset: ~/.local/state/vorlane)\n"
      "\n"
      "One run at a time: a run locks the folder of YAPPLBL.DAT; a second run of the\n"
      "same installation ends at once with exit code 75.\n"
      "\n"
      "Exit codes: 0 done; 1 VORLANE.CFG, INIT.SRV, YAPPLBL.DAT or the list unusable;\n"
      "2 a bad option (nothing ran), or error 2 of a failed file operation; 3 to 216\n"
      "the DOS or run-time error of a failed file operation; 75 nothing changed, try\n"
      "again later (another run holds the lock, or FBB kept writing YAPPLBL.DAT);\n"
      "255 stopped by Ctrl-C or a signal. See vorlane(1).\n"
      "\n"
      "--check reads VORLANE.CFG, INIT.SRV and YAPPLBL.DAT (for reading only) and\n"
      "prints the settings and where each came from, the YAPP drives, the labels a\n"
      "run would keep and drop, and the directories it would list. It writes nothing\n"
      "(no list, labels or logs; DEBUG is ignored) and holds no lock. Exit code 0\n"
      "when a run would work; else the lines and exit code that run would end with.\n";
  return text;
}

std::string ShortUsage() { return std::string(kUsage) + "Try 'vorlane --help' for more.\n"; }

}  // namespace vorlane
