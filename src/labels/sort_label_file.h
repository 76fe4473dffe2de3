#pragma once
// The sort and compaction of YAPPLBL.DAT: the records sorted by Path (so that
// the listing pass can find labels by binary search), labels of things that
// no longer exist and duplicates dropped, the rest renumbered from 1, the
// labelled directories gathered into DirTable, and the previous file kept as
// YAPPLBL.OLD.

#include <cstdint>

namespace vorlane {

struct Run;

// The largest file the sort handles, and the fewest records a run accepts.
inline constexpr int32_t kMaxSortedRecords = 15000;
inline constexpr int32_t kMinLabelRecords = 4;
// DirTable places this pass may fill; the rest are for the root entries.
inline constexpr int kLabelledDirLimit = 129;

// Returns when the file is sorted and replaced, or was too large to sort (it
// is then left as it is). Ends the run with exit code 1 when the label file
// cannot be opened or holds fewer than 4 records, and with the error's number
// on any I/O failure after that.
void SortLabelFile(Run& run);

// The end of a run whose label file holds fewer than kMinLabelRecords: the
// screen reset, the console lines and the log line, exit code 1. The
// listing pass guards with it too.
[[noreturn]] void EndForTooFewLabels(Run& run, int32_t count);

}  // namespace vorlane
