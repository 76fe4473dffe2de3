#include "run/debug_log.h"

#include "run/run.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

DosError AppendToLog(Run& run, std::initializer_list<std::string_view> pieces, bool end_line) {
  if (!run.state.DebugOn) return DosError::None;
  TextFile log(run.machine.dos());
  if (DosError e = log.OpenAppend(run.state.DebugLog); e != DosError::None) return e;
  for (std::string_view piece : pieces) {
    if (DosError e = log.Write(piece); e != DosError::None) return e;
  }
  if (end_line) {
    if (DosError e = log.WriteLine({}); e != DosError::None) return e;
  }
  return log.Close();
}

}  // namespace

void WriteDebugLine(Run& run, std::initializer_list<std::string_view> pieces) {
  CheckIo(AppendToLog(run, pieces, true));
}

void WriteDebugText(Run& run, std::initializer_list<std::string_view> pieces) {
  CheckIo(AppendToLog(run, pieces, false));
}

DosError WriteDebugLineUnchecked(Run& run, std::initializer_list<std::string_view> pieces) {
  return AppendToLog(run, pieces, true);
}

void CreateDebugLog(Run& run) {
  TextFile log(run.machine.dos());
  CheckIo(log.Create(run.state.DebugLog));
  CheckIo(log.Close());
}

}  // namespace vorlane
