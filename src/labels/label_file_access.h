#pragma once
// The two ways the sort may find that it cannot work on the label file
// before it changes anything: the file did not open, or its folder cannot
// take the new file. Each ends the run with a message that says which.

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;
class LabelFile;

// The label file did not open for reading and writing (error). When DOS
// finds no such file: "■ YAPPLBL.DAT not found", exit code 1. When the file
// is there: a line that says so and why it cannot be worked on (its folder
// cannot be written; the file cannot be written, when DOS refused it; else
// it cannot be opened), the path, and the DOS error's number as exit code,
// which the exit report names. The run's "vorlane:" line gives the host's
// reason for the failed open.
[[noreturn]] void LabelFileDidNotOpen(Run& run, DosError error);

// Ends the run, the label file (open) closed first, when the host says no
// file can be made in the label file's folder: the sort makes YAPPLBL.NEW
// there and renames beside it. The message names the folder, the exit code
// is the DOS error's number. A question the host cannot answer (a drive not
// ready) stops nothing: the writes that follow meet the same error and end
// the run with it.
void EndIfLabelFolderNotWritable(Run& run, LabelFile& file);

}  // namespace vorlane
