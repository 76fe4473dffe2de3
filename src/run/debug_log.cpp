#include "run/debug_log.h"

#include "run/run.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

// DebugLog is the program's own path as DOS reports it, with LOG for EXE.
// In drive form ("C:\FBB\VORLANE.LOG") it is a DOS path like any other. A
// program folder outside every drive has no DOS path: the log is then the
// program's own file, opened by its name in that folder, which no path from
// data can name.
bool InDriveForm(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A log place chosen for the program (VORLANE_LOG_DIR, or the state folder
// of an installed program) holds the log whatever form the path has.
bool IsDosPath(Run& run, const std::string& path) {
  return InDriveForm(path) && !run.machine.dos().OwnFileFolderChosen();
}

DosError OpenLog(Run& run, TextFile& log, const std::string& path) {
  if (IsDosPath(run, path)) return log.OpenAppend(path);
  return log.OpenAppend(OwnFile::NamedAfter(path));
}

DosError AppendToLog(Run& run, std::initializer_list<std::string_view> pieces, bool end_line) {
  if (!run.state.DebugOn) return DosError::None;
  TextFile log(run.machine.dos());
  if (DosError e = OpenLog(run, log, run.state.DebugLog); e != DosError::None) return e;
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

std::string DebugLogHostPath(Run& run) {
  const std::string& path = run.state.DebugLog;
  if (path.empty()) return {};
  Dos& dos = run.machine.dos();
  return IsDosPath(run, path) ? dos.HostPathOf(path) : dos.HostPathOf(OwnFile::NamedAfter(path));
}

void CreateDebugLog(Run& run) {
  TextFile log(run.machine.dos());
  const std::string& path = run.state.DebugLog;
  CheckIo(IsDosPath(run, path) ? log.Create(path) : log.Create(OwnFile::NamedAfter(path)));
  CheckIo(log.Close());
}

}  // namespace vorlane
