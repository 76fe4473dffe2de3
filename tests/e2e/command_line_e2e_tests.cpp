// The command line through the binary, argument by argument: the exit code,
// what went to standard output and to standard error, whether the debug log
// was written, and, where nothing should run, the label file, the list and
// the log folder as they were (the run log included: no run, no line).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/installation.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;

enum class Out { Nothing, Help, Version, Progress, Check };
enum class Err { Nothing, UnknownOption, Suggestion };

struct ArgumentCase {
  std::vector<std::string> args;
  int code;
  Out out;
  Err err;
  bool debug_log;
  bool runs;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
  *out << "vorlane";
  for (const std::string& arg : c.args) *out << " '" << arg << "'";
}

const std::vector<LabelSpec> kLabels = {
    {"A:\\ARC.TXT", "Arc"}, {"A:\\BIG.TXT", "Big"}, {"A:\\MID.TXT", "Mid"}, {"A:\\ZOO.TXT", "Zoo"}};

class CommandLineEndToEnd : public ::testing::TestWithParam<ArgumentCase> {
 protected:
  CommandLineEndToEnd() {
    bbs_.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
    bbs_.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
    bbs_.Labels("c/FBB/SYSTEM", kLabels);
    for (const char* name : {"ZOO.TXT", "ARC.TXT", "MID.TXT", "BIG.TXT", "NEW.XYZ"}) {
      bbs_.File(std::string("c/YAPP/") + name, name);
    }
    labels_before_ = bbs_.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  }
  Installation bbs_;
  std::string labels_before_;
};

TEST_P(CommandLineEndToEnd, ExitCodeStreamsLogAndFiles) {
  const ArgumentCase& c = GetParam();
  const auto result = bbs_.Run(c.args, VORLANE_BINARY, {{"VORLANE_LOG_DIR", bbs_.Host("logs")}});
  EXPECT_EQ(result.exit_code, c.code);
  switch (c.out) {
    case Out::Nothing:
      EXPECT_EQ(result.out, "");
      break;
    case Out::Help:
      EXPECT_TRUE(result.out.starts_with("Usage: vorlane [OPTION]... [DEBUG]\n")) << result.out;
      EXPECT_NE(result.out.find("--no-show"), std::string::npos);
      break;
    case Out::Version:
      EXPECT_EQ(result.out, "Vorlane 2.0\xC3\x9F (FBB 7.00 file lister for Linux)\n");
      break;
    case Out::Check:
      EXPECT_TRUE(result.out.starts_with("VORLANE.CFG: C:\\FBB\\VORLANE.CFG (")) << result.out;
      EXPECT_TRUE(result.out.ends_with("\nA run would work.\n")) << result.out;
      break;
    case Out::Progress:
      EXPECT_TRUE(result.out.starts_with("listing C:\\YAPP\n")) << result.out;
      EXPECT_NE(result.out.find("\n  ZOO.TXT: labelled\n"), std::string::npos) << result.out;
      break;
  }
  switch (c.err) {
    case Err::Nothing:
      EXPECT_EQ(result.err, "");
      break;
    case Err::UnknownOption:
      EXPECT_EQ(result.err, "vorlane: unknown option '" + c.args.front() +
                                "'\nUsage: vorlane [OPTION]... [DEBUG]\nTry 'vorlane --help' for more.\n");
      break;
    case Err::Suggestion:
      EXPECT_TRUE(result.err.starts_with("vorlane: unknown option '" + c.args.front() + "'; did you mean '--"))
          << result.err;
      break;
  }
  EXPECT_EQ(bbs_.dir().Exists("logs/VORLANE.LOG"), c.debug_log);
  if (c.runs) {
    EXPECT_TRUE(bbs_.dir().Exists("c/YAPP/ALLFILES.TXT")) << "the list";
    EXPECT_TRUE(bbs_.dir().Exists("c/FBB/SYSTEM/YAPPLBL.OLD")) << "the labels rotated";
    EXPECT_TRUE(bbs_.dir().Exists("logs/VORLANE.RUN")) << "the run's line";
  } else {
    EXPECT_EQ(bbs_.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"), labels_before_) << "the labels untouched";
    EXPECT_FALSE(bbs_.dir().Exists("c/FBB/SYSTEM/YAPPLBL.OLD"));
    EXPECT_FALSE(bbs_.dir().Exists("c/FBB/SYSTEM/YAPPLBL.NEW"));
    EXPECT_FALSE(bbs_.dir().Exists("c/YAPP/ALLFILES.TXT")) << "no list";
    EXPECT_FALSE(bbs_.dir().Exists("logs")) << "nothing of the program's own";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryArgument, CommandLineEndToEnd,
                         ::testing::Values(
                             // Answered before anything is read or written.
                             ArgumentCase{{"-h"}, 0, Out::Help, Err::Nothing, false, false},
                             ArgumentCase{{"--help"}, 0, Out::Help, Err::Nothing, false, false},
                             ArgumentCase{{"--help", "DEBUG"}, 0, Out::Help, Err::Nothing, false, false},
                             ArgumentCase{{"--version"}, 0, Out::Version, Err::Nothing, false, false},
                             ArgumentCase{{"/?"}, 2, Out::Help, Err::Nothing, false, false},
                             ArgumentCase{{"-x"}, 2, Out::Nothing, Err::UnknownOption, false, false},
                             ArgumentCase{{"--bogus"}, 2, Out::Nothing, Err::UnknownOption, false, false},
                             ArgumentCase{{"--no-debug"}, 2, Out::Nothing, Err::UnknownOption, false, false},
                             ArgumentCase{{"-qx"}, 2, Out::Nothing, Err::UnknownOption, false, false},
                             ArgumentCase{{"--verb"}, 2, Out::Nothing, Err::Suggestion, false, false},
                             ArgumentCase{{"-"}, 2, Out::Nothing, Err::UnknownOption, false, false},
                             // The word, in every spelling; a second word is ignored.
                             ArgumentCase{{"DEBUG"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"/debug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"debug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"-Debug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"--debug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"nodebug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"x", "DEBUG"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{}, 0, Out::Nothing, Err::Nothing, false, true},
                             // "--" ends the options: what follows is the word.
                             ArgumentCase{{"--"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{"--", "--help"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{"--", "-debug"}, 0, Out::Nothing, Err::Nothing, true, true},
                             // The new options, alone, with the word before or after them.
                             ArgumentCase{{"-q"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{"--quiet"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{"-v"}, 0, Out::Progress, Err::Nothing, false, true},
                             ArgumentCase{{"--verbose", "DEBUG"}, 0, Out::Progress, Err::Nothing, true, true},
                             ArgumentCase{{"--no-show"}, 0, Out::Nothing, Err::Nothing, false, true},
                             ArgumentCase{{"-q", "DEBUG"}, 0, Out::Nothing, Err::Nothing, true, true},
                             ArgumentCase{{"-qv"}, 0, Out::Progress, Err::Nothing, false, true},
                             ArgumentCase{{"DEBUG", "--no-show", "-q"}, 0, Out::Nothing, Err::Nothing, true, true},
                             // A check reads and says, and writes nothing: no log, whatever the word.
                             ArgumentCase{{"--check"}, 0, Out::Check, Err::Nothing, false, false},
                             ArgumentCase{{"--check", "DEBUG"}, 0, Out::Check, Err::Nothing, false, false},
                             ArgumentCase{{"-v", "--check", "--no-show"}, 0, Out::Check, Err::Nothing, false, false},
                             ArgumentCase{{"-n"}, 0, Out::Check, Err::Nothing, false, false},
                             ArgumentCase{{"--dry-run"}, 0, Out::Check, Err::Nothing, false, false},
                             ArgumentCase{{"--Check"}, 2, Out::Nothing, Err::Suggestion, false, false}));

// A run from cron with options where the variables would be: no
// VORLANE_DRIVE_, FBB or VORLANE_LOG_DIR at all.
TEST(CommandLineOptionsEndToEnd, DrivesFbbAndTheLogFolderAsOptions) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.Labels("c/FBB/SYSTEM", kLabels);
  for (const char* name : {"ZOO.TXT", "ARC.TXT", "MID.TXT", "BIG.TXT"}) bbs.File(std::string("c/YAPP/") + name, name);
  const std::vector<std::pair<std::string, std::string>> no_variables = {
      {"VORLANE_DRIVE_C", ""}, {"VORLANE_DRIVE_D", ""}, {"FBB", ""}, {"VORLANE_LOG_DIR", ""}, {"HOME", "/nonexistent"}};
  const auto result = bbs.Run({"--drive", "C=" + bbs.Host("c"), "--fbb=C:\\FBB", "--log-dir", bbs.Host("logs")},
                              VORLANE_BINARY, no_variables);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(bbs.dir().Exists("c/YAPP/ALLFILES.TXT"));
  EXPECT_TRUE(bbs.dir().Exists("logs/VORLANE.RUN"));

  // An option wins over its variable, and only the mapping that holds is told of.
  std::vector<std::pair<std::string, std::string>> wrong_variable = no_variables;
  wrong_variable[0].second = bbs.Host("nowhere");
  const auto again = bbs.Run({"-q", "--drive", "C=" + bbs.Host("c"), "--fbb", "C:\\FBB", "--log-dir", bbs.Host("logs")},
                             VORLANE_BINARY, wrong_variable);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(bbs.dir().ReadFile("logs/VORLANE.RUN").find("nowhere"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
