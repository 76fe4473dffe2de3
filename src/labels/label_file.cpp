/*
 * Moves label records between the file and memory, where they have 160 bytes whatever their width
 * on disk. Reads narrow wide records after the base class has fetched them, and writes widen them
 * before handing them on, so callers see one form. The record size must be set to the file's real
 * width before the first read or write. Replacing a record builds on these same operations and
 * finds its target by content, since the file may change between calls. A separate check ends the
 * run when the file holds too few labels.
 */
#include "labels/label_file.h"

#include <algorithm>
#include <array>

#include "console/screen.h"
#include "labels/label_set.h"
#include "labels/record_width.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/run.h"

namespace vorlane {

std::string LabelFilePath(std::string_view user_dir, std::string_view name) {
  std::string path(user_dir);
  path += name;
  return path;
}

// The read position moves with each part, so the one seek to the start is enough. An error part
// way through leaves the set with the parts appended so far.
DosError LabelFile::Read(LabelSet& set) {
  if (DosError error = Seek(0); error != DosError::None) return error;
  // A few hundred records at a time: the set holds them packed, and the
  // file's bytes are never all in memory at once.
  constexpr int32_t kRecordsPerRead = 512;
  // A part takes at most 512 * 160 = 81920 bytes in the set's form, and the last one is cut to the
  // records still wanted.
  std::vector<uint8_t> part;
  for (int32_t done = 0; done < set.room();) {
    const int32_t records = std::min(kRecordsPerRead, set.room() - done);
    part.resize(static_cast<size_t>(records) * kLabelRecordSize);
    if (DosError error = ReadRecords(part); error != DosError::None) return error;
    set.Append(part);
    done += records;
  }
  return DosError::None;
}

// The span's size should be a multiple of 160, as the division drops a remainder. Two records, 320
// bytes here, take 336 bytes from a wide file.
DosError LabelFile::ReadRecords(std::span<uint8_t> records) {
  if (!wide()) return RecordFile::ReadRecords(records);
  std::vector<uint8_t> wide_bytes(records.size() / kLabelRecordSize * kWideLabelRecordSize);
  // The class name in front is needed: a plain ReadRecords would call this method again.
  if (DosError error = RecordFile::ReadRecords(wide_bytes); error != DosError::None) return error;
  // A negative result means that every record fitted; otherwise it is the index of the first one
  // that did not.
  return NarrowRecords(wide_bytes, records) < 0 ? DosError::None : DosError::DiskRead;
}

DosError LabelFile::WriteRecords(int32_t first, std::span<const uint8_t> bytes) {
  // The seek counts in records of the file's own width, so first is the same number for narrow and
  // wide files.
  if (DosError error = Seek(first); error != DosError::None) return error;
  if (!wide()) return RecordFile::WriteRecords(bytes);
  return RecordFile::WriteRecords(WidenRecords(bytes));
}

DosError LabelFile::Write(const LabelRecord& record) {
  const auto bytes = record.Bytes();
  if (!wide()) return RecordFile::Write(bytes);
  return RecordFile::Write(WidenRecords(bytes));
}

DosError LabelFile::Append(const LabelRecord& record) {
  const auto bytes = record.Bytes();
  if (!wide()) return RecordFile::Append(bytes);
  return RecordFile::Append(WidenRecords(bytes));
}

// The expected record is compared in its 160-byte form on both paths. The caller must pass an
// index that is not negative, since only the upper end is checked.
DosError LabelFile::Rewrite(int32_t index, const LabelRecord& was, const LabelRecord& now, bool& rewritten) {
  // Set before anything can fail, so an error or a missing record leaves it false.
  rewritten = false;
  const auto expected = was.Bytes();
  std::array<uint8_t, kLabelRecordSize> found{};
  int32_t count = 0;
  if (DosError error = RecordCount(count); error != DosError::None) return error;
  int32_t place = -1;
  if (index < count) {
    if (DosError error = Seek(index); error != DosError::None) return error;
    if (DosError error = ReadRecords(found); error != DosError::None) return error;
    // The given index is tried first, which spares reading the whole file and picks the right one
    // among identical records.
    if (found == expected) place = index;
  }
  if (place < 0) {
    if (count == 0) return DosError::None;
    LabelSet records(count);
    if (DosError error = Read(records); error != DosError::None) return error;
    // If the record was at 5 and one before it was taken out, it is found at 4. Among identical
    // records the lowest index wins.
    for (int32_t i = 0; i < count && place < 0; ++i) {
      if (std::equal(expected.begin(), expected.end(), records.Record(i).begin())) place = i;
    }
    if (place < 0) return DosError::None;
  }
  // The comparison reads moved the position, so it has to be set again before the write.
  if (DosError error = Seek(place); error != DosError::None) return error;
  if (DosError error = Write(now); error != DosError::None) return error;
  rewritten = true;
  return DosError::None;
}

// Returns only when there are enough labels: a count of 4 passes, 3 ends the run.
void EndIfTooFewLabels(Run& run, LabelFile& file, int32_t count) {
  if (count >= kMinLabelRecords) return;
  IgnoreDosError(file.Close());  // only read from: nothing to lose
  NoteFailure(run, kReadingLabelFile, LabelFilePath(run.state.UserDirPath),
              "it holds " + std::to_string(count) + (count == 1 ? " label" : " labels") + ", at least " +
                  std::to_string(kMinLabelRecords) + " are needed");
  Crt& crt = run.machine.crt();
  ClearTextScreen(run);
  crt.NormVideo();
  crt.ClrScr();
  crt.WriteLine();
  // The run ends with its own message whether or not the log takes the line.
  IgnoreDosError(
      WriteDebugLineUnchecked(run, {"Not enough information in YAPPLBL.DAT left. Needs at least 4 labels!"}));
  // The text mode is set before the final lines are written, so that they come after the mode
  // change.
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine("\xFE YAPPLBL.DAT contains not enough information!");
  crt.WriteLine("\xFE VORLANE aborted. :-(");
  ShowCursor(run);
  EndRun(1);
}

}  // namespace vorlane
