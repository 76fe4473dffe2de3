#pragma once
// --check's look at the label file: what the sort would keep and drop, by
// the sort's own passes over the records in memory, and the labelled
// directories into DirTable as the sort puts them there.

#include <optional>

#include "labels/label_set.h"

namespace vorlane {

struct Run;

// Reads the label file for reading only and says what the sort would make
// of it. Ends the run where the sort would end it (the file missing with
// nothing to put it back from, too few labels, a file or folder that could
// not be written), with the sort's lines and exit code.
// The labels the sort would keep, in its order (none when a run would leave
// the file unsorted).
std::optional<LabelSet> CheckLabels(Run& run);

}  // namespace vorlane
