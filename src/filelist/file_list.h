#pragma once
// The listing pass: creates the file list, walks the directory table, looks up
// each file's label, describes the files without one (and may make them new
// labels), and finishes the list with totals, footer and its own size.

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;

void WriteFileList(Run& run);

// The end of a run whose list cannot be created (error): "Error nr.N
// creating file-list", "■ Please edit allfiles path in VORLANE.CFG.", exit
// code 1. --check ends so too when it finds the list cannot be written.
[[noreturn]] void ListNotCreated(Run& run, DosError error);
// The same end (DOS error 5, access denied), before the sort writes
// anything, when the list's path reaches a file the run reads or keeps (kept_files)
// through whatever links: no setting makes a run write its list over FBB's
// files, its configuration or its logs.
void EndIfListReachesKeptFile(Run& run);

}  // namespace vorlane
