#include "driver/command_line.h"

#include <array>

namespace vorlane {
namespace {

// The options, as --help lists them. A new option is a row here.
struct OptionRow {
  std::string_view short_name;  // "" for none
  std::string_view long_name;
  std::string_view help;
  void (*apply)(CommandLine& line);
  // An option that takes a value ("--fbb-conf FILE", "--fbb-conf=FILE"):
  // the value's name in the help, and what it does with the value.
  std::string_view value_name = {};
  void (*apply_value)(CommandLine& line, const std::string& value) = nullptr;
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
    OptionRow{"", "--fbb-conf", "a Linux FBB installation: everything from its fbb.conf", nullptr, "FILE",
              [](CommandLine& line, const std::string& value) { line.fbb_conf = value; }},
    OptionRow{"", "--debug", "the debug log, as the word DEBUG", [](CommandLine& line) { line.debug = true; }},
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

const OptionRow* FindOption(std::string_view argument) {
  // The DOS habit: -Debug, -DEBUG, --DEBUG in any case.
  const std::string upper = Upper(argument);
  if (upper == "-DEBUG" || upper == "--DEBUG") return &kOptions.back();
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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      const OptionRow* option = FindOption(name);
      if (option == nullptr || (option->apply_value == nullptr && equals != std::string::npos)) {
        line.action = CommandLine::Action::BadOption;
        line.bad_option = argument;
        return line;
      }
      if (option->apply_value != nullptr) {
        const bool attached = equals != std::string::npos;
        if (!attached && i + 1 >= args.size()) {
          line.action = CommandLine::Action::MissingValue;
          line.bad_option = argument;
          return line;
        }
        option->apply_value(line, attached ? argument.substr(equals + 1) : args[++i]);
        continue;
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
    if (Upper(argument).find("DEBUG") != std::string::npos) line.debug = true;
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
    if (!row.value_name.empty()) names += " " + std::string(row.value_name);
    // Names wider than their column stand on a line of their own.
    const std::string gap = names.size() < 16 ? std::string(16 - names.size(), ' ') : "\n" + std::string(18, ' ');
    text += "  " + names + gap + std::string(row.help) + "\n";
  }
  text +=
      "      --          the end of the options\n"
      "\n"
      "Environment:\n"
      "  FBBCONF           a Linux FBB's fbb.conf, as --fbb-conf names it\n"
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
      "On a Linux FBB (--fbb-conf or FBBCONF) everything comes from fbb.conf: the\n"
      "call, the sysop, the label folder (data), the drives A to H (fbbdos), the YAPP\n"
      "folder (yapp); VORLANE.CFG lies beside it; FBB, INIT.SRV and VORLANE_DRIVE_\n"
      "are not read. See vorlane(1), ON THE LINUX FBB.\n"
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
