#include "config/own_config.h"

#include "config/settings.h"
#include "config/value_lines.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "run/failure_note.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr size_t kDescriptionLimit = 40;

constexpr std::string_view kReadingIt = "reading the configuration";

[[noreturn]] void ConfigNotFound(Run& run, const std::string& path) {
  NoteDosFailure(run, kReadingIt, path);
  Crt& crt = run.machine.crt();
  crt.WriteLine();
  crt.WriteLine("\xFE VORLANE.CFG not found!");
  if (run.state.FbbDir.empty()) crt.WriteLine("  Is your FBB environment set???...");
  crt.WriteLine();
  EndRun(1);
}

[[noreturn]] void ConfigInvalid(Run& run, const std::string& path, int values) {
  NoteFailure(run, kReadingIt, path,
              values == 0 ? std::string("it holds no value lines")
                          : "it holds " + std::to_string(values) + " of the 4 value lines");
  Crt& crt = run.machine.crt();
  crt.ClrScr();
  crt.WriteLine("There seems to be an error in VORLANE.CFG!");
  EndRun(1);
}

}  // namespace

void ReadOwnConfig(Run& run) {
  RunState& state = run.state;
  state.ListPath.clear();
  state.FooterPath.clear();
  state.DefaultDescription.clear();
  state.NewLabelsFlag.clear();

  const std::string path = state.FbbDir + "VORLANE.CFG";
  TextFile file(run.machine.dos());
  if (file.OpenRead(path) != DosError::None) ConfigNotFound(run, path);
  ValueLineReader values(file);
  int complete = 0;  // the values read, up to the first one missing
  for (std::string* value : {&state.ListPath, &state.FooterPath, &state.DefaultDescription, &state.NewLabelsFlag}) {
    if (!values.Next(*value)) break;  // the values not reached stay empty
    ++complete;
  }
  if (values.byte_order_mark()) Warn(run, ByteOrderMarkWarning(path));
  if (complete == 4) {
    std::vector<std::string> warnings;
    ReadSettingLines(file, values.lines_read(), path, state.Setting, state.SettingLines, warnings);
    for (const std::string& warning : warnings) Warn(run, warning);
  }
  if (state.DefaultDescription.size() > kDescriptionLimit) state.DefaultDescription.resize(kDescriptionLimit);
  if (!state.NewLabelsFlag.empty()) {
    state.NewLabelsFlag.assign(1, AsciiUpper(state.NewLabelsFlag.front()));
  }
  IgnoreDosError(file.Close());  // only read from: nothing to lose

  if (state.ListPath.empty() || state.FooterPath.empty() || state.DefaultDescription.empty() ||
      state.NewLabelsFlag.empty()) {
    ConfigInvalid(run, path, complete);
  }
}

}  // namespace vorlane
