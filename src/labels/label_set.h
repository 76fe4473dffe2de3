#pragma once
// The label file held in memory: the one record set that the sort, the
// compaction and the lookup work on, with the one key function and the one
// order of paths (path_order.h) they all use. Records are counted from 0,
// as in the file.

#include <array>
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

// The records are held packed: each of a record's three parts (its Path,
// its text, the rest) without the NULs that pad it at its end, after a byte
// that says how long it is, in blocks that never move. A label file's
// records are mostly padding, and the set is what a run holds most of.
class LabelSet {
 public:
  // Room for count records, and for one at least: the lookup always
  // compares the first, even in a file that counts none. count() is count;
  // a record not yet appended reads as all NULs.
  explicit LabelSet(int32_t count, PathCase letters = PathCase::Exact);

  int32_t count() const { return count_; }
  // The records it has room for: count(), and one at least.
  int32_t room() const { return count_ > 1 ? count_ : 1; }
  // How the sort orders the set's paths and the lookup compares them.
  PathCase letters() const { return letters_; }
  // Appends whole records (160 bytes each) after those held, up to the
  // room; LabelFile::Read gives them in file order.
  void Append(std::span<const uint8_t> records);
  // The first bytes of the records as they were appended, at most size of
  // them (of the room's records, those not appended all NULs).
  std::vector<uint8_t> Head(size_t size) const;

  std::array<uint8_t, kLabelRecordSize> Record(int32_t index) const;
  // The record's Path up to its first NUL; without a NUL, as reading says.
  std::string_view PathKey(int32_t index, WithoutNul reading) const;

 private:
  const uint8_t* Packed(int32_t index) const;

  int32_t count_;
  PathCase letters_;
  std::vector<uint32_t> at_;  // where each appended record's packed bytes begin
  std::vector<std::vector<uint8_t>> blocks_;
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
