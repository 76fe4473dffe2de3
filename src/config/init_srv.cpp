#include "config/init_srv.h"

#include "config/value_lines.h"
#include "console/screen.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/run.h"
#include "run/warnings.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

[[noreturn]] void InitSrvNotFound(Run& run, const std::string& path) {
  NoteDosFailure(run, "reading FBB's configuration", path);
  run.machine.crt().ClrScr();
  uint8_t row = 21;
  WriteAt(run, 0, row++, 0x0F, "INIT.SRV not found");
  if (run.state.FbbDir.empty()) WriteAt(run, 0, row++, 0x0F, "Check your FBB environment!");
  WriteAt(run, 0, row, 0x07, "[Any key to continue]");
  // The prompt's row: where nothing can answer, it is not printed.
  run.machine.crt().ReadKey(row);
  ShowCursor(run);
  EndRun(1);
}

}  // namespace

void ReadInitSrv(Run& run) {
  RunState& state = run.state;
  const std::string path = state.FbbDir + "INIT.SRV";
  TextFile file(run.machine.dos());
  if (file.OpenRead(path) != DosError::None) InitSrvNotFound(run, path);

  // When the file ends early the later values stay empty; the backslash and
  // the comma are still appended.
  ValueLineReader values(file);
  const std::pair<int, std::string*> used[] = {
      {1, &state.BbsCall}, {5, &state.UserDirPath}, {8, &state.YappDrives}, {12, &state.SysopCall}};
  for (const auto& [number, value] : used) {
    if (!values.SkipTo(number, *value)) break;
  }
  if (values.byte_order_mark()) Warn(run, ByteOrderMarkWarning(path));
  if (state.UserDirPath.empty() || state.UserDirPath.back() != '\\') state.UserDirPath += '\\';
  state.YappDrives += ',';
  IgnoreDosError(file.Close());  // only read from: nothing to lose

  WriteDebugLine(run, {"Drives in INIT.SRV are: ", state.YappDrives});
}

}  // namespace vorlane
