#include "run/debug_log.h"

#include "run/run.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

// The log is one of the program's own files: opened by its name in the
// program's own folder, never as a DOS path, so it works where that folder
// lies outside every drive, and no path from data can reach that folder.
OwnFile LogFile(const Run& run) { return OwnFile::NamedAfter(run.state.DebugLog); }

DosError AppendToLog(Run& run, std::initializer_list<std::string_view> pieces, bool end_line) {
  if (!run.state.DebugOn) return DosError::None;
  TextFile log(run.machine.dos());
  if (DosError e = log.OpenAppend(LogFile(run)); e != DosError::None) return e;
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
  CheckIo(log.Create(LogFile(run)));
  CheckIo(log.Close());
}

}  // namespace vorlane
