#include "labels/label_file.h"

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

DosError LabelFile::Read(LabelSet& set) {
  if (DosError error = Seek(0); error != DosError::None) return error;
  return ReadRecords(set.bytes());
}

DosError LabelFile::ReadRecords(std::span<uint8_t> records) {
  if (!wide()) return RecordFile::ReadRecords(records);
  std::vector<uint8_t> wide_bytes(records.size() / kLabelRecordSize * kWideLabelRecordSize);
  if (DosError error = RecordFile::ReadRecords(wide_bytes); error != DosError::None) return error;
  return NarrowRecords(wide_bytes, records) < 0 ? DosError::None : DosError::DiskRead;
}

DosError LabelFile::WriteRecords(int32_t first, std::span<const uint8_t> bytes) {
  if (DosError error = Seek(first); error != DosError::None) return error;
  if (!wide()) return RecordFile::WriteRecords(bytes);
  return RecordFile::WriteRecords(WidenRecords(bytes));
}

DosError LabelFile::Write(const LabelRecord& record) {
  const auto bytes = record.Bytes();
  if (!wide()) return RecordFile::Write(bytes);
  return RecordFile::Write(WidenRecords(bytes));
}

DosError LabelFile::Append(const LabelRecord& record, int32_t count) {
  const DosError written = Write(record);
  // The write's error is the one to report; a cut that fails too leaves a
  // part of a record that the record count never counts.
  if (written != DosError::None) IgnoreDosError(Truncate(count));
  return written;
}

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
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine("\xFE YAPPLBL.DAT contains not enough information!");
  crt.WriteLine("\xFE VORLANE aborted. :-(");
  ShowCursor(run);
  EndRun(1);
}

}  // namespace vorlane
