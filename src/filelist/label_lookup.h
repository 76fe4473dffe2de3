#pragma once
// Finding a file's label while the list is written: the YAPP drive letter of a
// directory, and the binary search of the sorted label file.

#include <cstdint>
#include <string_view>

#include "labels/label_record.h"

namespace vorlane {

struct Run;
class RecordFile;

// The FBB drive letter shown for a directory: the last YAPP item (of the
// first nine) that contains the directory's real path sets YappDriveIndex;
// index 1 to 8 gives "A" to "H", anything else leaves the letter as it is.
char MapYappLetter(Run& run, std::string_view real_path, char letter);

// Binary search of records 0 to count - 1 (count: the record count when the
// listing opened the file, its low 16 bits) for a Path equal to yapp_name.
// record is the record read last, found or not. Reads are I/O checked.
bool FindLabel(RecordFile& labels, uint16_t count, std::string_view yapp_name, LabelRecord& record);

}  // namespace vorlane
