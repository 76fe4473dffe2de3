#pragma once
// A missing YAPPLBL.DAT put back. The rotation never leaves the label file
// missing, but a run of an older version stopped between its two renames
// does, and so may a sysop's slip; the next run then finds the labels in
// YAPPLBL.OLD or YAPPLBL.NEW and puts them back by itself.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlane {

struct Run;

// When a complete YAPPLBL.OLD is there, YAPPLBL.DAT becomes a second name
// of it (or a copy); else a complete YAPPLBL.NEW is renamed to it. Complete: a
// whole number of records, and at least the four a run needs. OLD comes
// first: it holds every label the file held before the rotation that
// stopped (NEW holds them sorted, less the ones the sort dropped), and the
// sort that follows makes of it what NEW held. The warning names the file
// it came from. False when neither is there and complete.
bool RestoreLabelFile(Run& run);

// Where RestoreLabelFile would take the labels from, asked without putting
// anything back: the name (YAPPLBL.OLD or YAPPLBL.NEW) and its records.
struct LabelSource {
  std::string_view name;
  uint64_t records = 0;
};
std::optional<LabelSource> LabelFileToRestore(Run& run);

}  // namespace vorlane
