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
  Crt& crt = run.machine.crt();
  StartMessage(run);
  crt.WriteLine(std::string("\xFE YAPPLBL.DAT is there, but ") + std::string(line));
  crt.WriteLine("  " + std::string(path));
  ShowCursor(run);
  EndRun(ErrorNumber(error));
}

[[noreturn]] void EndFolderNotWritable(Run& run, const std::string& folder, DosError error) {
  NoteFailure(run, "writing the label file", folder,
              error == DosError::WriteProtected ? "Read-only file system" : "Permission denied");
  EndWithMessage(run, "its folder cannot be written:", folder, error);
}

// What the host answers for a folder that cannot be written; any other
// failure of the question is no answer.
bool IsRefusal(DosError error) { return error == DosError::AccessDenied || error == DosError::WriteProtected; }

}  // namespace

void LabelFileDidNotOpen(Run& run, DosError error) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  const std::string path = LabelFilePath(folder);
  // The open's own failure, with the host's reason, before any other call.
  NoteDosFailure(run, "opening the label file", path);
  FailureNote opened = *run.state.Failure;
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
    EndFolderNotWritable(run, folder, folder_error);
  }
  // A refusal is a file that cannot be written; anything else (a device
  // error, no free handle) is said as it is.
  const bool refused = IsRefusal(error);
  if (refused) opened.Doing = "writing the label file";
  run.state.Failure = std::move(opened);
  EndWithMessage(run, refused ? "it cannot be written:" : "it cannot be opened:", path, error);
}

void EndIfLabelFolderNotWritable(Run& run, LabelFile& file) {
  const std::string& folder = run.state.UserDirPath;
  const DosError error = run.machine.dos().CheckFolderWritable(folder);
  if (!IsRefusal(error)) return;
  IgnoreDosError(file.Close());  // only read from: nothing to lose
  EndFolderNotWritable(run, folder, error);
}

}  // namespace vorlane
