#pragma once
// What went wrong and where, for the line a failed run ends with on standard
// error, after its own lines and the exit report:
//   vorlane: <what it was doing>: <DOS path> (<host path>): <reason>
// A stop with words of its own notes its file here; an I/O error that ends
// the run is taken from the DOS services' last failure.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;
struct FailureNote;

// Notes a stop with the file it concerns and the reason in words.
void NoteFailure(Run& run, std::string_view doing, const std::string& dos_path, std::string reason);
// The same with the reason from the DOS services' last failure on that path
// (an open that failed).
void NoteDosFailure(Run& run, std::string_view doing, const std::string& dos_path);

// The note for a run that ended with this exit code: the one a stop made,
// else the DOS services' last failure when its error is the exit code (an
// operation under I/O checking); nothing for a normal end or a break.
std::optional<FailureNote> FailureNoteForEnd(Run& run, int code);

// "vorlane: ...", host text without a line end.
std::string FailureLine(const FailureNote& note);
// The same without "vorlane: ", for the run log.
std::string FailureText(const FailureNote& note);

}  // namespace vorlane
