#pragma once
// The two widths of FBB's label record. FBB for DOS and the 32-bit builds of
// the Linux FBB write 160-byte records; the 64-bit Linux FBB declares the
// record's number and date as `long` (Rlabel in its include/fbb_serv.h,
// fbb_long unless built with THIRTYTWOBITDATA), so its records are 168
// bytes: the 80-byte Path, the 40-byte text and the 8-byte Creator as ours,
// then the number at 128 and the date at 136 as 8-byte little-endian
// integers and the 24 free bytes at 144. In memory every record is the
// 160-byte form; a wide file is narrowed when it is read and widened again
// when written.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "labels/label_record.h"

namespace vorlane {

inline constexpr size_t kWideLabelRecordSize = 168;

// The number of a label the program makes on a Linux FBB installation. The
// Linux FBB numbers its own labels from its message counter (w_label in its
// src/yapp.c: index = ++nomess, the counter kept in DIRMES.SYS), so they
// start at 1; 0 is none of them.
inline constexpr int32_t kLinuxFbbOwnLabelNumber = 0;

// What a label file's bytes show of its records' width.
enum class RecordWidth { Classic, Wide, Undecided };

struct RecordWidthJudgement {
  RecordWidth width = RecordWidth::Undecided;
  bool by_contents = false;  // the records' contents decided, not the size alone
};

// Judges a label file from its size and its first records (bytes holds its
// beginning, file_size its whole size). Each width is scored by the records
// it cuts the file into: a record whose Path starts with a drive ("C:\") and
// ends within its 80 bytes counts for it (for the wide one, with number and
// date whose upper halves only extend their lower ones), an empty Path
// counts for neither, anything else against it. The better score decides;
// equal scores leave it to the size, where only one width divides it.
RecordWidthJudgement JudgeRecordWidth(std::span<const uint8_t> bytes, uint64_t file_size);

// The bytes at the start of a label file JudgeRecordWidth needs to judge it.
inline constexpr size_t kRecordWidthSample = 1024 * kWideLabelRecordSize;

// A wide record in the 160-byte form: false (and nothing written) when its
// number or date does not fit 32 bits (the number as a signed value, the
// date as an unsigned one), which the narrow form could not give back.
bool NarrowRecord(std::span<const uint8_t, kWideLabelRecordSize> wide, std::span<uint8_t, kLabelRecordSize> narrow);
// The 160-byte form as a wide record: the number sign-extended, the date
// zero-extended.
void WidenRecord(std::span<const uint8_t, kLabelRecordSize> narrow, std::span<uint8_t, kWideLabelRecordSize> wide);

// Whole records of the file's width in the 160-byte form, and back.
// NarrowRecords gives the index of the first record that does not narrow,
// or -1.
int64_t NarrowRecords(std::span<const uint8_t> wide, std::span<uint8_t> narrow);
std::vector<uint8_t> WidenRecords(std::span<const uint8_t> narrow);

}  // namespace vorlane
