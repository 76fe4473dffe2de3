#include "run/failure_note.h"

#include "platform/ctrl_break.h"
#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {
namespace {

std::string HostPathOf(Dos& dos, const DosFailure& failure, const std::string& path) {
  return failure.own_file ? dos.HostPathOf(OwnFile(path)) : dos.HostPathOf(path);
}

}  // namespace

// The note's host path, or why there is none.
void Locate(Dos& dos, FailureNote& note) {
  if (note.HostPath.empty()) note.Unreachable = dos.UnreachableReason(note.DosPath);
}

void NoteFailure(Run& run, std::string_view doing, const std::string& dos_path, std::string reason) {
  FailureNote note{std::string(doing), dos_path, run.machine.dos().HostPathOf(dos_path), std::move(reason), {}};
  Locate(run.machine.dos(), note);
  run.state.Failure = std::move(note);
}

void NoteDosFailure(Run& run, std::string_view doing, const std::string& dos_path) {
  Dos& dos = run.machine.dos();
  const DosFailure* failure = dos.LastFailure();
  FailureNote note{std::string(doing), dos_path, dos.HostPathOf(dos_path), "it cannot be opened", {}};
  if (failure != nullptr && !failure->own_file && failure->path == dos_path) {
    note.Reason = DosFailureReason(*failure, note.HostPath);
  }
  Locate(dos, note);
  run.state.Failure = std::move(note);
}

std::optional<FailureNote> FailureNoteForEnd(Run& run, int code) {
  if (code == 0 || code == kBreakExitCode) return std::nullopt;
  if (run.state.Failure) return run.state.Failure;
  Dos& dos = run.machine.dos();
  const DosFailure* failure = dos.LastFailure();
  if (failure == nullptr || ErrorNumber(failure->error) != code) return std::nullopt;
  FailureNote note{std::string(DosOperationDoing(failure->operation)),
                   failure->path,
                   HostPathOf(dos, *failure, failure->path),
                   {},
                   {}};
  if (!failure->own_file) Locate(dos, note);
  note.Reason =
      DosFailureReason(*failure, failure->target_path.empty() ? note.HostPath : dos.HostPathOf(failure->target_path));
  if (!failure->target_path.empty()) {
    note.DosPath += " -> " + failure->target_path;
    note.HostPath += " -> " + dos.HostPathOf(failure->target_path);
  }
  return note;
}

std::string FailureText(const FailureNote& note) {
  const std::string where = !note.HostPath.empty()      ? HostPathForHost(note.HostPath)
                            : !note.Unreachable.empty() ? HostPathForHost(note.Unreachable)
                                                        : std::string("not on a mapped drive");
  return note.Doing + ": " + DosTextForHost(note.DosPath) + " (" + where + "): " + HostPathForHost(note.Reason);
}

std::string FailureLine(const FailureNote& note) { return "vorlane: " + FailureText(note); }

}  // namespace vorlane
