#pragma once
// The sort and compaction of YAPPLBL.DAT: the records sorted by Path (so that
// the listing pass can find labels by binary search), labels of things that
// no longer exist and duplicates dropped, the rest renumbered from 1, the
// labelled directories gathered into DirTable, and the previous file kept as
// YAPPLBL.OLD.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct Run;
struct LabelRecord;
class LabelSet;
class MissingDrives;

// The largest file the sort handles.
inline constexpr int32_t kMaxSortedRecords = 15000;
// DirTable places this pass may fill; the rest are for the root entries.
inline constexpr int kLabelledDirLimit = 129;

// Returns when the file is sorted and replaced, or was too large to sort (it
// is then left as it is). Ends the run with exit code 1 when the label file
// cannot be opened or holds fewer than 4 records, and with the error's number
// on any I/O failure after that.
void SortLabelFile(Run& run);

// The sort's two passes over the records in memory, which --check runs too
// (writing nothing), so that it judges the labels as a run would.

// Why the compaction drops a label.
enum class DropReason {
  DriveRoot,  // the Path is a YAPP drive's own root (A:\), or shorter
  Duplicate,  // it resolves to the path of the label before it
  StepsUp,    // its path holds "\." (a step up or out)
  Broken,     // it resolves to no path
  Gone,       // nothing of that name is there, on a YAPP directory that is
  // the program's own label of a file, untouched since it was made (a
  // placeholder, labels/own_label.h), followed by a person's label of it
  Placeholder,
};

// Why a label was dropped, in words ("the file or directory is gone").
std::string_view DropReasonText(DropReason reason);

// Where the compaction puts the labels it keeps (numbered already), and
// hears of the ones it drops.
class CompactionOutput {
 public:
  virtual ~CompactionOutput() = default;
  virtual int32_t kept() const = 0;
  virtual void Keep(const LabelRecord& record) = 0;
  virtual void Drop(std::string_view /*yapp_path*/, const std::string& /*real_path*/, DropReason /*reason*/) {}
};

// The stable sort by Path: entry k (from 1) is the index of the record
// that comes k-th in Path order; equal paths keep their file order. Sets
// LastLabelNumber to the largest Number met.
std::vector<uint16_t> SortRecords(Run& run, const LabelSet& records);
// The records in that order, without the deleted entries, renumbered, into
// out; the labelled directories into DirTable; FilesCount and DeletedCount
// counted; a label whose YAPP directory is missing kept (missing tells).
// Of labels of one path the first is kept, except that a person's label
// takes the place of the program's own placeholder before it (its drop
// named in the debug log).
void CompactRecords(Run& run, const LabelSet& records, const std::vector<uint16_t>& SortIndex, CompactionOutput& out,
                    MissingDrives& missing);

}  // namespace vorlane
