#include "driver/command_line.h"

#include <gtest/gtest.h>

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
      {{"-qv"}, Action::BadOption, false, true, false, false},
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
}

// The help names every option and stays within 79 columns.
TEST(CommandLineTest, TheHelpListsEveryOptionWithinTheWidthOfATerminal) {
  const std::string help = HelpText();
  for (const char* option : {"-h, --help", "--version", "-q, --quiet", "-v, --verbose", "--no-show", "--debug", "--",
                             "--fbb-conf FILE", "FBBCONF", "XDG_STATE_HOME", "/var/log/vorlane", "VORLANE.RUN"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
  EXPECT_EQ(ShortUsage(), "Usage: vorlane [OPTION]... [DEBUG]\nTry 'vorlane --help' for more.\n");
}

}  // namespace
}  // namespace vorlane
