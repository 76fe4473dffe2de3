// The fault sweep's terminal side: a sample of the faults of a whole run of
// the sample installation, each run on a terminal (a tmux pane of 80x30) with
// the terminal display. A terminal run takes its real time (fades, and the
// closing show of some 18 s after a normal end), so these are one fault of
// each phase and kind of end rather than all of them: before the display
// takes over, on the full screen during the sort, the listing pass and the
// own-size patch, a stop with words of the program's own, and one failure
// the run survives. After each: the exit code, the report line on the last
// screen, the terminal's modes as before and its cursor visible, and the
// labels kept.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rterror/run_time_error.h"
#include "support/sample_run.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

using testing::SamplePlace;
using testing::ShellQuoted;
using testing::TracedOperation;

struct Sample {
  const char* name;
  const char* kind;
  const char* subject;
  size_t of_subject;     // which operation of the kind on the subject, from 1
  const char* log_call;  // for the debug log: the call's text ("" any)
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

std::optional<TracedOperation> Find(const std::vector<TracedOperation>& operations, const Sample& sample) {
  for (const TracedOperation& operation : operations) {
    if (operation.kind == sample.kind && operation.subject == sample.subject &&
        operation.log_call.starts_with(sample.log_call) &&
        (*sample.log_call != '\0' || operation.of_subject == sample.of_subject)) {
      return operation;
    }
  }
  return std::nullopt;
}

class FaultOnATerminal : public ::testing::TestWithParam<Sample> {};

TEST_P(FaultOnATerminal, EndsWithItsCodeAndReportAndRestoresTheTerminal) {
  if (!testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const SamplePlace place;
  const auto operation = Find(place.Trace(), GetParam());
  ASSERT_TRUE(operation.has_value()) << "the sample run makes no such operation";
  const testing::ExpectedEnd expected = testing::ExpectedEndOf(*operation);
  place.FreshCopy();

  auto out = [&](const std::string& name) { return ShellQuoted(place.dir().Path(name)); };
  // The shell stays after the program, so the terminal can be looked at.
  const std::string script =
      place.dir().WriteFile("run.sh", "stty -a > " + out("stty-before") + "\n" + "VORLANE_DISPLAY=terminal " +
                                          place.ShellCommand(testing::FaultSpec(*operation)) + "\n" + "echo $? > " +
                                          out("code.tmp") + "\n" + "stty -a > " + out("stty-after") + "\n" + "mv " +
                                          out("code.tmp") + " " + out("code") + "\n" + "exec sleep 600\n");
  testing::TmuxPane pane(place.dir().path(), "bash " + ShellQuoted(script), 80, 30);
  ASSERT_TRUE(testing::WaitUntil([&] { return place.dir().Exists("code"); }, 90)) << "the run never ended";

  EXPECT_EQ(std::stoi(place.dir().ReadFile("code")), expected.code);
  const std::vector<std::string> screen = pane.Screen();
  // The report is written at the cursor and leaves the rest of its row as
  // the screen had it (a stop on the full screen keeps that screen).
  auto shown = [&](const std::string& line) {
    for (const std::string& row : screen) {
      if (row.starts_with(line)) return true;
    }
    return false;
  };
  if (const auto text = RunTimeErrorText(expected.code)) {
    EXPECT_TRUE(shown("Run-Time Error " + std::to_string(expected.code) + ": " + std::string(*text)))
        << "the report stands on the last screen";
  }
  if (!expected.message.empty()) {
    EXPECT_TRUE(shown(expected.message)) << expected.message;
  }
  EXPECT_EQ(place.dir().ReadFile("stty-after"), place.dir().ReadFile("stty-before")) << "terminal modes restored";
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "1") << "cursor visible";
  EXPECT_EQ(testing::MissingLabel(testing::SampleLabels(),
                                  {place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"), place.Read("c/FBB/SYSTEM/YAPPLBL.OLD"),
                                   place.Read("c/FBB/SYSTEM/YAPPLBL.NEW")}),
            std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Sample, FaultOnATerminal,
    ::testing::Values(
        // Plain console lines, before the display takes over.
        Sample{"ConfigOpen", "open", "C:\\FBB\\VORLANE.CFG", 1, ""},
        // The full screen: configuration, sort, its last rename.
        Sample{"InitSrvRead", "read", "C:\\FBB\\INIT.SRV", 1, ""},
        Sample{"LabelFileFirstOpen", "open", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT", 1, ""},
        Sample{"LabelFolderAccess", "access", "C:\\FBB\\SYSTEM\\", 1, ""},
        Sample{"NewLabelFileCreate", "create", "C:\\FBB\\SYSTEM\\YAPPLBL.NEW", 1, ""},
        Sample{"SecondRename", "rename", "C:\\FBB\\SYSTEM\\YAPPLBL.NEW -> C:\\FBB\\SYSTEM\\YAPPLBL.DAT", 1, ""},
        // The listing pass: its list, a new label, a directory's log line,
        // the own-size patch.
        Sample{"ListCreate", "create", "C:\\YAPP\\ALLFILES.TXT", 1, ""},
        Sample{"NewLabelWrite", "write", "C:\\FBB\\SYSTEM\\YAPPLBL.DAT", 1, ""},
        Sample{"DirectoryLogLine", "open", "VORLANE.LOG", 0, "Processing directory: C:\\YAPP\\GAMES"},
        Sample{"OwnSizeSearch", "search", "C:\\YAPP\\ALLFILES.TXT", 1, ""},
        // Survived: the fixed footer, and the closing show after it.
        Sample{"FooterOpen", "open", "C:\\FBB\\FOOTER.TXT", 1, ""}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane
