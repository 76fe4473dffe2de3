#include "driver/command_line.h"

#include "config/settings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"

namespace vorlane {
namespace {

// The options, as --help lists them. A new option is a row here. An option
// with a value_name takes the next argument as its value, or the text after
// "=" ("--drive=C=/srv/bbs/c"); apply says what is wrong with a value it
// cannot take, as the text after "vorlane: ".
struct OptionRow {
  std::string_view short_name;  // "" for none
  std::string_view long_name;
  std::string_view other_name;  // another long name of the same option, "" for none
  std::string_view value_name;  // "" for an option without a value
  std::string_view help;
  std::optional<std::string> (*apply)(CommandLine& line, std::string_view value);
};

std::optional<std::string> ApplyDrive(CommandLine& line, std::string_view value) {
  const bool letter =
      value.size() >= 2 && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
  if (!letter || value[1] != '=' || value.size() == 2) {
    std::string problem("--drive needs a drive letter and a folder, such as --drive C=/srv/bbs/c (not '");
    return problem.append(value).append("')");
  }
  line.drives.push_back({value[0], std::string(value.substr(2))});
  return std::nullopt;
}

constexpr std::array kOptions = {
    OptionRow{"-h", "--help", "", "", "print this help and exit",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.action = CommandLine::Action::Help;
                return std::nullopt;
              }},
    OptionRow{"", "--version", "", "", "print the version and exit",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.action = CommandLine::Action::Version;
                return std::nullopt;
              }},
    OptionRow{"-q", "--quiet", "", "", "no warnings on standard error, no closing line",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.quiet = true;
                line.verbose = false;
                return std::nullopt;
              }},
    OptionRow{"-v", "--verbose", "", "", "with no display: each directory and file on standard output",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.verbose = true;
                line.quiet = false;
                return std::nullopt;
              }},
    OptionRow{"", "--no-show", "", "", "the work and its screens, without the closing show",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.no_show = true;
                return std::nullopt;
              }},
    OptionRow{"-n", "--check", "--dry-run", "", "say what a run would find and do, and write nothing",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.check = true;
                return std::nullopt;
              }},
    OptionRow{"", "--drive", "", "L=FOLDER", "DOS drive L: is that host folder (as VORLANE_DRIVE_L)", ApplyDrive},
    OptionRow{"", "--fbb", "", "DOSPATH", "the FBB system directory (as FBB), such as C:\\FBB",
              [](CommandLine& line, std::string_view value) -> std::optional<std::string> {
                line.fbb = std::string(value);
                return std::nullopt;
              }},
    OptionRow{"", "--log-dir", "", "FOLDER", "the folder of the logs (as VORLANE_LOG_DIR)",
              [](CommandLine& line, std::string_view value) -> std::optional<std::string> {
                if (value.empty()) return std::string("--log-dir needs a folder");
                line.log_dir = std::string(value);
                return std::nullopt;
              }},
    OptionRow{"", "--fbb-conf", "", "FILE", "a Linux FBB installation: everything from its fbb.conf",
              [](CommandLine& line, std::string_view value) -> std::optional<std::string> {
                line.fbb_conf = std::string(value);
                return std::nullopt;
              }},
    OptionRow{"", "--debug", "", "", "the debug log, as the word DEBUG",
              [](CommandLine& line, std::string_view) -> std::optional<std::string> {
                line.debug = true;
                return std::nullopt;
              }},
};

const OptionRow* FindOptionNamed(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.long_name || (!row.other_name.empty() && name == row.other_name) ||
        (!row.short_name.empty() && name == row.short_name)) {
      return &row;
    }
  }
  return nullptr;
}

// The edits (insert, delete, replace, swap two neighbours) that make one
// text the other.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The long option an unknown one was most likely meant to be: one it
// begins (--verb), or one within two edits of it (--verbos, -verbose).
std::string_view NearestOption(std::string_view unknown) {
  const std::string_view bare = unknown.substr(0, unknown.find('='));
  std::string_view best;
  size_t best_distance = 3;
  for (const OptionRow& row : kOptions) {
    for (const std::string_view name : {row.long_name, row.other_name}) {
      if (name.empty()) continue;
      if (bare.size() >= 4 && name.starts_with(bare)) return name;
      const size_t distance = EditDistance(bare, name);
      if (distance < best_distance) {
        best = name;
        best_distance = distance;
      }
    }
  }
  return best;
}

CommandLine Refused(CommandLine line, std::string_view argument, std::string problem = {}) {
  line.action = CommandLine::Action::BadOption;
  line.bad_option = std::string(argument);
  line.problem = std::move(problem);
  if (line.problem.empty()) line.suggestion = std::string(NearestOption(argument));
  return line;
}

// Short options written together ("-qv"): each a letter of an option
// without a value.
bool ApplyShortOptions(CommandLine& line, std::string_view argument) {
  if (argument.size() < 3 || argument[0] != '-' || argument[1] == '-') return false;
  for (const char letter : argument.substr(1)) {
    const OptionRow* row = FindOptionNamed(std::string{'-', letter});
    if (row == nullptr || !row->value_name.empty()) return false;
  }
  for (const char letter : argument.substr(1)) {
    (void)FindOptionNamed(std::string{'-', letter})->apply(line, {});
    if (line.action != CommandLine::Action::Run) break;
  }
  return true;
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
      // The DOS habit: -Debug, -DEBUG, --DEBUG in any case.
      const std::string upper = AsciiUpper(argument);
      if (upper == "-DEBUG" || upper == "--DEBUG") {
        line.debug = true;
        continue;
      }
      const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
      const std::string_view name = std::string_view(argument).substr(0, equals);
      const OptionRow* option = FindOptionNamed(name);
      if (option == nullptr) {
        if (ApplyShortOptions(line, argument)) {
          if (line.action != CommandLine::Action::Run) return line;
          continue;
        }
        return Refused(line, argument);
      }
      std::string_view value;
      if (option->value_name.empty()) {
        if (equals != std::string::npos) return Refused(line, argument, std::string(name) + " takes no value");
      } else if (equals != std::string::npos) {
        value = std::string_view(argument).substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        line.action = CommandLine::Action::MissingValue;
        line.bad_option = argument;
        return line;
      }
      if (auto problem = option->apply(line, value)) return Refused(line, argument, *problem);
      if (line.action != CommandLine::Action::Run) return line;
      continue;
    }
    if (!options_ended && argument == "-") {  // standard input means nothing here
      return Refused(line, argument);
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
      "Options (short ones may be written together: -qv):\n";
  for (const OptionRow& row : kOptions) {
    // Built piece by piece: g++ 12 in Release sees a false overlap in the
    // sum of a literal and a temporary string here.
    std::string names(row.short_name.empty() ? "    " : row.short_name);
    if (!row.short_name.empty()) names.append(", ");
    names.append(row.long_name);
    if (!row.value_name.empty()) names.append(" ").append(row.value_name);
    if (!row.other_name.empty()) names.append(", ").append(row.other_name);
    text.append("  ").append(names);
    if (names.size() >= 18) {
      text.append("\n").append(20, ' ');
    } else {
      text.append(18 - names.size(), ' ');
    }
    text.append(row.help).append("\n");
  }
  text +=
      "      --            the end of the options\n"
      "\n"
      "Environment (an option above wins over its variable):\n"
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
      "Settings, as lines \"Name = value\" after the four values of VORLANE.CFG\n"
      "(see vorlane(1)):\n";
  for (const SettingRow& row : SettingRows()) {
    std::string line("  ");
    line.append(row.name);
    line.resize(std::max<size_t>(line.size() + 1, 20), ' ');
    line.append(SettingKindName(row.kind)).append(", default ");
    line.append(row.default_value.empty() ? std::string_view("none") : row.default_value);
    text.append(line).append("\n");
  }
  text +=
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
