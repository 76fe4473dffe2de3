#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "config/settings.h"

#include <string>
#include <vector>

#include "driver/usage.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsTheWordAndWhatEndsThem) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    bool debug, quiet, verbose, no_show;
  };
  const Case cases[] = {
      {{}, Action::Run, false, false, false, false},
      {{"DEBUG"}, Action::Run, true, false, false, false},
      {{"debug"}, Action::Run, true, false, false, false},
      {{"/DEBUG"}, Action::Run, true, false, false, false},
      {{"-Debug"}, Action::Run, true, false, false, false},
      {{"--DEBUG"}, Action::Run, true, false, false, false},
      {{"xdebugx"}, Action::Run, true, false, false, false},
      {{"DEBU"}, Action::Run, false, false, false, false},
      {{"x", "DEBUG"}, Action::Run, false, false, false, false},  // only the first word counts
      {{"DEBUG", "x"}, Action::Run, true, false, false, false},
      {{"-q"}, Action::Run, false, true, false, false},
      {{"--quiet", "-v"}, Action::Run, false, false, true, false},  // the later of the two
      {{"-v", "--quiet"}, Action::Run, false, true, false, false},
      {{"--no-show", "DEBUG"}, Action::Run, true, false, false, true},
      {{"DEBUG", "--no-show"}, Action::Run, true, false, false, true},  // options after the word too
      {{"--", "-q"}, Action::Run, false, false, false, false},          // a word after "--"
      {{"--", "-debug"}, Action::Run, true, false, false, false},
      {{"--", "-"}, Action::Run, false, false, false, false},
      {{"-h"}, Action::Help, false, false, false, false},
      {{"--help", "--bogus"}, Action::Help, false, false, false, false},
      {{"--version"}, Action::Version, false, false, false, false},
      {{"/?"}, Action::DosHelp, false, false, false, false},
      {{"-q", "/?"}, Action::DosHelp, false, true, false, false},
      {{"x", "/?"}, Action::Run, false, false, false, false},  // a second word
      {{"-x"}, Action::BadOption, false, false, false, false},
      {{"--bogus"}, Action::BadOption, false, false, false, false},
      {{"--no-debug"}, Action::BadOption, false, false, false, false},
      {{"-debugging"}, Action::BadOption, false, false, false, false},
      {{"-qv"}, Action::Run, false, false, true, false},  // written together, the later wins
      {{"-vq"}, Action::Run, false, true, false, false},
      {{"-qh"}, Action::Help, false, true, false, false},
      {{"-qx"}, Action::BadOption, false, false, false, false},
      {{"-"}, Action::BadOption, false, false, false, false},
      {{"DEBUG", "--bogus"}, Action::BadOption, true, false, false, false},
      {{"--help=1"}, Action::BadOption, false, false, false, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += " '" + arg + "'";
    EXPECT_EQ(line.action, c.action) << shown;
    if (line.action == Action::BadOption) continue;
    EXPECT_EQ(line.debug, c.debug) << shown;
    EXPECT_EQ(line.quiet, c.quiet) << shown;
    EXPECT_EQ(line.verbose, c.verbose) << shown;
    EXPECT_EQ(line.no_show, c.no_show) << shown;
  }
  EXPECT_EQ(ParseCommandLine(std::vector<std::string>{"ok", "--no-debug"}).bad_option, "--no-debug");
  // --check is an option among the others; the word still counts as read
  // (the check is what writes no log).
  const CommandLine check = ParseCommandLine(std::vector<std::string>{"DEBUG", "--check"});
  EXPECT_EQ(check.action, Action::Run);
  EXPECT_TRUE(check.check);
  EXPECT_TRUE(check.debug);
  EXPECT_FALSE(ParseCommandLine(std::vector<std::string>{"--", "--check"}).check);
}

// The options that stand for variables, the other names of --check, and
// what a mistyped option is told.
TEST(CommandLineTest, OptionsWithValuesOtherNamesAndSuggestions) {
  using Drives = std::vector<std::pair<char, std::string>>;
  struct Case {
    std::vector<std::string> args;
    Action action;
    Drives drives;
    std::optional<std::string> fbb, log_dir;
    bool check;
    std::string problem, suggestion;
  };
  const Case cases[] = {
      {{"--drive", "C=/srv/bbs/c"}, Action::Run, {{'C', "/srv/bbs/c"}}, {}, {}, false, "", ""},
      {{"--drive=d=/srv/bbs/d", "--drive", "C=/c", "DEBUG"},
       Action::Run,
       {{'d', "/srv/bbs/d"}, {'C', "/c"}},
       {},
       {},
       false,
       "",
       ""},
      {{"--fbb", "C:\\FBB", "--log-dir=/var/log/x"}, Action::Run, {}, "C:\\FBB", "/var/log/x", false, "", ""},
      {{"-n"}, Action::Run, {}, {}, {}, true, "", ""},
      {{"--dry-run"}, Action::Run, {}, {}, {}, true, "", ""},
      {{"-qn"}, Action::Run, {}, {}, {}, true, "", ""},
      {{"--drive"}, Action::MissingValue, {}, {}, {}, false, "", ""},
      {{"--drive", "/srv/bbs/c"},
       Action::BadOption,
       {},
       {},
       {},
       false,
       "--drive needs a drive letter and a folder, such as --drive C=/srv/bbs/c (not '/srv/bbs/c')",
       ""},
      {{"--drive", "C="},
       Action::BadOption,
       {},
       {},
       {},
       false,
       "--drive needs a drive letter and a folder, such as --drive C=/srv/bbs/c (not 'C=')",
       ""},
      {{"--log-dir="}, Action::BadOption, {}, {}, {}, false, "--log-dir needs a folder", ""},
      {{"--check=yes"}, Action::BadOption, {}, {}, {}, false, "--check takes no value", ""},
      {{"--verb"}, Action::BadOption, {}, {}, {}, false, "", "--verbose"},
      {{"--verbsoe"}, Action::BadOption, {}, {}, {}, false, "", "--verbose"},
      {{"-verbose"}, Action::BadOption, {}, {}, {}, false, "", "--verbose"},
      {{"--dryrun"}, Action::BadOption, {}, {}, {}, false, "", "--dry-run"},
      {{"--chek"}, Action::BadOption, {}, {}, {}, false, "", "--check"},
      {{"--bogus"}, Action::BadOption, {}, {}, {}, false, "", ""},
      {{"--no-debug"}, Action::BadOption, {}, {}, {}, false, "", ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string shown = c.args[0];
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.drives, c.drives) << shown;
    EXPECT_EQ(line.fbb, c.fbb) << shown;
    EXPECT_EQ(line.log_dir, c.log_dir) << shown;
    EXPECT_EQ(line.check, c.check) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
    EXPECT_EQ(line.suggestion, c.suggestion) << shown;
  }
  // The value is the option's, never the word.
  EXPECT_FALSE(ParseCommandLine(std::vector<std::string>{"--fbb", "C:\\DEBUG"}).debug);
}

// --fbb-conf takes the next argument or what follows "=", whatever it looks
// like; without one the command line is refused before anything is read.
TEST(CommandLineTest, FbbConfTakesItsFile) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string fbb_conf;
    bool debug;
  };
  const Case cases[] = {
      {{"--fbb-conf", "/etc/ax25/fbb/fbb.conf"}, Action::Run, "/etc/ax25/fbb/fbb.conf", false},
      {{"--fbb-conf=/etc/fbb.conf", "DEBUG"}, Action::Run, "/etc/fbb.conf", true},
      {{"DEBUG", "--fbb-conf", "-q"}, Action::Run, "-q", true},  // the value, not an option
      {{"--fbb-conf", "a", "--fbb-conf", "b"}, Action::Run, "b", false},
      {{"--fbb-conf="}, Action::Run, "", false},
      {{"--fbb-conf"}, Action::MissingValue, "", false},
      {{"--", "--fbb-conf", "x"}, Action::Run, "", false},  // a word after "--"
      {{"--check=x"}, Action::BadOption, "", false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << c.args[0];
    EXPECT_EQ(line.fbb_conf, c.fbb_conf) << c.args[0];
    if (c.action == Action::Run) {
      EXPECT_EQ(line.debug, c.debug) << c.args[0];
    }
  }
}

// What a test reads back of a descriptor.
std::string Written(const testing::TempDir& dir, const char* name) { return dir.ReadFile(name); }

TEST(CommandLineTest, AnswersWithoutARun) {
  testing::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::optional<int> code;
    bool out, err;
  };
  const Case cases[] = {
      {{"--help"}, 0, true, false},
      {{"-h"}, 0, true, false},
      {{"--version"}, 0, true, false},
      {{"/?"}, 2, true, false},
      {{"-x"}, 2, false, true},
      {{"DEBUG"}, std::nullopt, false, false},
      {{"\x1b[2J-"}, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    FILE* out = std::fopen(dir.Path("out").c_str(), "w+");
    FILE* err = std::fopen(dir.Path("err").c_str(), "w+");
    EXPECT_EQ(AnswerWithoutRunning(ParseCommandLine(c.args), fileno(out), fileno(err)), c.code) << c.args[0];
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(!Written(dir, "out").empty(), c.out) << c.args[0];
    EXPECT_EQ(!Written(dir, "err").empty(), c.err) << c.args[0];
  }
  // An option of escapes is shown without them.
  FILE* err = std::fopen(dir.Path("err").c_str(), "w+");
  AnswerWithoutRunning(ParseCommandLine(std::vector<std::string>{"-\x1b[2J"}), -1, fileno(err));
  std::fclose(err);
  EXPECT_TRUE(Written(dir, "err").starts_with("vorlane: unknown option '-?[2J'\n"));
  err = std::fopen(dir.Path("err").c_str(), "w+");
  AnswerWithoutRunning(ParseCommandLine(std::vector<std::string>{"--verb"}), -1, fileno(err));
  std::fclose(err);
  EXPECT_EQ(Written(dir, "err"), "vorlane: unknown option '--verb'; did you mean '--verbose'?\n" + ShortUsage());
}

// The help names every option and stays within 79 columns.
TEST(CommandLineTest, TheHelpListsEveryOptionWithinTheWidthOfATerminal) {
  const std::string help = HelpText();
  for (const char* option : {"-h, --help", "--version", "-q, --quiet", "-v, --verbose", "--no-show", "--debug", "--",
                             "-n, --check, --dry-run", "--drive L=FOLDER", "--fbb DOSPATH", "--log-dir FOLDER",
                             "--fbb-conf FILE", "FBBCONF", "XDG_STATE_HOME", "/var/log/vorlane", "VORLANE.RUN"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The settings' table is the settings' own.
  for (const SettingRow& row : SettingRows()) {
    EXPECT_NE(help.find("\n  " + std::string(row.name) + " "), std::string::npos) << row.name;
  }
  EXPECT_NE(help.find("\n  NewFilesBulletin  TO@ROUTE, default none\n"), std::string::npos) << help;
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
  EXPECT_EQ(ShortUsage(), "Usage: vorlane [OPTION]... [DEBUG]\nTry 'vorlane --help' for more.\n");
}

}  // namespace
}  // namespace vorlane
