#pragma once
// The label file held in memory: the one record set that the sort, the
// compaction and the lookup work on, with the one key function and the one
// order of paths (path_order.h) they all use. Records are counted from 0,
// as in the file.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "labels/label_record.h"
#include "labels/path_order.h"

namespace vorlane {

struct RunState;

// What a Path that holds no NUL reads as, where the two passes differ. The
// sort places a record by its Path up to the NUL and takes one without a
// NUL for empty, so that such records go to the front; the compaction (the
// path it resolves and keeps) and the lookup (the key it compares) take all
// 80 bytes of it, the name the record stands for.
inline constexpr WithoutNul kPathAsSortKey = WithoutNul::Empty;
inline constexpr WithoutNul kPathAsName = WithoutNul::WholeField;

class LabelSet {
 public:
  // Room for count records, and for one at least: the lookup always
  // compares the first, even in a file that counts none. count() is count.
  explicit LabelSet(int32_t count, PathCase letters = PathCase::Exact);

  int32_t count() const { return count_; }
  // How the sort orders the set's paths and the lookup compares them.
  PathCase letters() const { return letters_; }
  // Where LabelFile::Read puts the records.
  std::span<uint8_t> bytes() { return bytes_; }

  std::span<const uint8_t, kLabelRecordSize> Record(int32_t index) const;
  // The record's Path up to its first NUL; without a NUL, as reading says.
  std::string_view PathKey(int32_t index, WithoutNul reading) const;

 private:
  int32_t count_;
  PathCase letters_;
  std::vector<uint8_t> bytes_;
};

// How the run's label sets compare paths: ignoring the letters' case on a
// Linux FBB installation, exactly on a classic one.
PathCase LabelPathCase(const RunState& state);

// FindLabel: the binary search of records 0 to labels.count() - 1 for a
// Path (read as a name) equal to yapp_name (letters as the set compares them), over the order the sort left
// them in. record is the record compared last, found or not: a file's new
// label is made from it.
bool FindLabel(const LabelSet& labels, std::string_view yapp_name, LabelRecord& record);
// The same, with the index of the record compared last.
bool FindLabel(const LabelSet& labels, std::string_view yapp_name, LabelRecord& record, int32_t& index);

}  // namespace vorlane
