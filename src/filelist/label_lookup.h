#pragma once
// Finding a file's label while the list is written: the YAPP drive letter of a
// directory, and the binary search of the sorted label file.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "labels/label_record.h"

namespace vorlane {

struct Run;
class RecordFile;

// The FBB drive letter shown for a directory: the last YAPP item (of the
// first nine) that contains the directory's real path sets YappDriveIndex;
// index 1 to 8 gives "A" to "H", anything else leaves the letter as it is.
char MapYappLetter(Run& run, std::string_view real_path, char letter);

// The records the lookup searches: records 0 to count - 1 of the label file
// (count: the record count when the listing opened the file, its low 16
// bits), taken in one I/O checked read from the start of the file. The pass
// only appends behind them, so they stay what the file holds; one lookup per
// listed file then costs no DOS call, where reading each probe again would
// cost fifteen seeks and reads. Record 0 is taken even when count is 0,
// since the search always compares it.
class SearchedLabels {
 public:
  SearchedLabels(RecordFile& labels, uint16_t count);

  int32_t count() const { return count_; }
  std::span<const uint8_t, kLabelRecordSize> Record(int32_t index) const;
  // Path up to its first NUL, or all of it when it holds none.
  std::string_view Key(int32_t index) const;

 private:
  int32_t count_;
  std::vector<uint8_t> bytes_;
};

// Binary search of the searched records for a Path equal to yapp_name.
// record is the record compared last, found or not.
bool FindLabel(const SearchedLabels& labels, std::string_view yapp_name, LabelRecord& record);

}  // namespace vorlane
