#pragma once
// Completing DirTable after the sort: one "ROOT" entry per YAPP directory,
// one "Unlabeled directory" entry per directory found one level below an
// entry without a label of its own, then the table in RealPath order.

namespace vorlane {

struct Run;

// One entry per item of YappDrives that holds a ":" (at least one, from the
// first item, even when none does). An entry that finds the table's 130
// places taken is left out: its drive's root goes unlisted, the rest of the
// run goes on.
void AddRootEntries(Run& run);

// Searches the entries there are so far, adds their unlabelled
// subdirectories while there is room, sorts the table by RealPath and ends
// drive-only paths ("D:") with a backslash.
void AddUnlabeledEntries(Run& run);

}  // namespace vorlane
