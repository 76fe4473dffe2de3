#include "labels/label_file_access.h"

#include <string>

#include "console/screen.h"
#include "labels/label_file.h"
#include "platform/exit.h"
#include "run/failure_note.h"
#include "run/run.h"

namespace vorlane {
namespace {

// The console as the sort's other fatal ends leave it: text mode, the
// normal colours, an empty line, then the message.
void StartMessage(Run& run) {
  SetVideoMode(run, 3);
  run.machine.crt().NormVideo();
  run.machine.crt().WriteLine();
}

[[noreturn]] void EndWithMessage(Run& run, std::string_view line, std::string_view path, DosError error) {
  NoteFailure(run, "writing the label file", std::string(path),
              error == DosError::WriteProtected ? "Read-only file system" : "Permission denied");
  Crt& crt = run.machine.crt();
  StartMessage(run);
  crt.WriteLine(std::string("\xFE YAPPLBL.DAT is there, but ") + std::string(line));
  crt.WriteLine("  " + std::string(path));
  ShowCursor(run);
  EndRun(ErrorNumber(error));
}

// What the host answers for a folder that cannot be written; any other
// failure of the question is no answer.
bool IsRefusal(DosError error) { return error == DosError::AccessDenied || error == DosError::WriteProtected; }

}  // namespace

void LabelFileDidNotOpen(Run& run, DosError error) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  const std::string path = LabelFilePath(folder);
  uint8_t attributes = 0;
  const bool there = dos.GetAttributes(path, attributes) == DosError::None && (attributes & kAttrDirectory) == 0;
  if (!there) {
    NoteDosFailure(run, kReadingLabelFile, path);
    StartMessage(run);
    run.machine.crt().WriteLine("\xFE YAPPLBL.DAT not found");
    ShowCursor(run);
    EndRun(1);
  }
  // A folder that cannot be written is what the sysop must mend first:
  // a writable file in it would not be enough.
  if (const DosError folder_error = dos.CheckFolderWritable(folder); IsRefusal(folder_error)) {
    EndWithMessage(run, "its folder cannot be written:", folder, folder_error);
  }
  EndWithMessage(run, "it cannot be written:", path, error);
}

void EndIfLabelFolderNotWritable(Run& run, LabelFile& file) {
  const std::string& folder = run.state.UserDirPath;
  const DosError error = run.machine.dos().CheckFolderWritable(folder);
  if (!IsRefusal(error)) return;
  IgnoreDosError(file.Close());  // only read from: nothing to lose
  EndWithMessage(run, "its folder cannot be written:", folder, error);
}

}  // namespace vorlane
