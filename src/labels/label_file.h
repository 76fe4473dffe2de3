#pragma once
// YAPPLBL.DAT and its two companions, the one way the program opens, reads
// and writes them: files of 160-byte records on the DOS layer's record file,
// records counted from 0 here. The sort reads the whole file into a label
// set in one read and writes the new one in runs of records; the listing
// pass reads it into a label set once and appends new labels one at a time,
// each at the end the file has at that moment: FBB appends to it whenever a
// user uploads, and a record it added is never written over.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "labels/label_record.h"
#include "platform/dos/dos_files.h"

namespace vorlane {

struct Run;
class LabelSet;

inline constexpr std::string_view kLabelFileName = "YAPPLBL.DAT";
inline constexpr std::string_view kNewLabelFileName = "YAPPLBL.NEW";
inline constexpr std::string_view kOldLabelFileName = "YAPPLBL.OLD";

// What the run was doing when the label file failed it, for the line that
// says what and where.
inline constexpr std::string_view kReadingLabelFile = "reading the label file";

// The fewest records a run accepts.
inline constexpr int32_t kMinLabelRecords = 4;

// UserDirPath (ending in a backslash) and one of the names above.
std::string LabelFilePath(std::string_view user_dir, std::string_view name = kLabelFileName);

// Open and Create, RecordCount (the file size divided by the record size: a
// partial record at the end does not count), Seek, Write of one record,
// Commit and Close are those of the record file; every operation returns its
// DOS error and the file closes itself (quietly) when destroyed. The records
// are 160 bytes on the disk, or 168 (record_width.h); in memory always 160.
class LabelFile : public RecordFile {
 public:
  explicit LabelFile(Dos& dos, size_t record_size = kLabelRecordSize)
      : RecordFile(dos, record_size), record_size_(record_size) {}

  void UseRecordSize(size_t record_size) {
    SetRecordSize(record_size);
    record_size_ = record_size;
  }

  // The set's records from the start of the file, in one read; a file that
  // ends before them gives DiskRead.
  DosError Read(LabelSet& set);
  // Whole records (bytes.size() a multiple of 160) from record first on, in
  // one write.
  DosError WriteRecords(int32_t first, std::span<const uint8_t> bytes);
  DosError Write(const LabelRecord& record);  // one record at the position
  // One record at the end of the file as it is at that moment, behind any
  // record FBB appended since (RecordFile::Append). A write that fails (a
  // full disk) is taken back while nothing follows it, so that the next
  // reader (FBB, the next run) finds no part of it, and every record FBB
  // appended stays.
  DosError Append(const LabelRecord& record);
  // Puts now in the place of the record at index, when that record is
  // still was; else in the place of the first record that is was, byte for
  // byte (the file moved under the caller: FBB took a label out before it).
  // When none is, nothing is written: rewritten says which.
  DosError Rewrite(int32_t index, const LabelRecord& was, const LabelRecord& now, bool& rewritten);
  // Whole records of the set's 160-byte form from the position on, read from
  // the file's width; a wide record that does not narrow gives DiskRead.
  DosError ReadRecords(std::span<uint8_t> records);

 private:
  bool wide() const { return record_size_ != kLabelRecordSize; }

  size_t record_size_;
};

// Ends the run when the label file holds fewer than kMinLabelRecords: the
// file is closed (it was only read from), the screen reset, the log line
// written (a failure to write it ignored), the console lines "■ YAPPLBL.DAT
// contains not enough information!" and "■ VORLANE aborted. :-(", exit code
// 1, with the count noted as what went wrong. The sort and the listing pass
// both make this check when they open the file.
void EndIfTooFewLabels(Run& run, LabelFile& file, int32_t count);

}  // namespace vorlane
