#include "config/own_config.h"

#include "run/run.h"
#include "config/value_lines.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

constexpr size_t kDescriptionLimit = 40;

[[noreturn]] void ConfigNotFound(Run& run) {
  Crt& crt = run.machine.crt();
  crt.WriteLine();
  crt.WriteLine("\xFE VORLANE.CFG not found!");
  if (run.state.FbbDir.empty()) crt.WriteLine("  Is your FBB environment set???...");
  crt.WriteLine();
  EndRun(1);
}

[[noreturn]] void ConfigInvalid(Run& run) {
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

  TextFile file(run.machine.dos());
  if (file.OpenRead(state.FbbDir + "VORLANE.CFG") != DosError::None) ConfigNotFound(run);
  ValueLineReader values(file);
  for (std::string* value : {&state.ListPath, &state.FooterPath, &state.DefaultDescription, &state.NewLabelsFlag}) {
    if (!values.Next(*value)) break;  // the values not reached stay empty
  }
  if (state.DefaultDescription.size() > kDescriptionLimit) state.DefaultDescription.resize(kDescriptionLimit);
  if (!state.NewLabelsFlag.empty()) {
    char flag = state.NewLabelsFlag.front();
    if (flag >= 'a' && flag <= 'z') flag = static_cast<char>(flag - 'a' + 'A');
    state.NewLabelsFlag.assign(1, flag);
  }
  IgnoreDosError(file.Close());  // only read from: nothing to lose

  if (state.ListPath.empty() || state.FooterPath.empty() || state.DefaultDescription.empty() ||
      state.NewLabelsFlag.empty()) {
    ConfigInvalid(run);
  }
}

}  // namespace vorlane
