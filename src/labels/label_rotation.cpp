#include "labels/label_rotation.h"

#include <string>
#include <vector>

#include "labels/label_backups.h"
#include "labels/label_file.h"
#include "labels/label_set.h"
#include "platform/exit.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

// Labels FBB appended to the old file while it was being replaced: the
// records of YAPPLBL.OLD (the old file itself, by its second name) beyond
// what the sort read, appended to the new file as FBB would have.
void CatchUpLabels(Run& run, const FileStamp& read) {
  Dos& dos = run.machine.dos();
  const std::string old_path = LabelFilePath(run.state.UserDirPath, kOldLabelFileName);
  FileStamp now;
  // The labels are in place; a file that cannot be looked at now tells
  // nothing more.
  if (dos.Stamp(old_path, now) != DosError::None) return;
  // A copy (no links) is another file: what FBB wrote to the old one is
  // out of reach. The link itself changes the file's change time, not its
  // write time.
  if (now.device != read.device || now.inode != read.inode) return;
  if (now.size == read.size && now.modified_ns == read.modified_ns) return;
  const size_t record_size = run.state.LabelRecordSize;
  if (now.size <= read.size || read.size % record_size != 0) {
    WarnAndLog(run, "YAPPLBL.DAT was written to while it was replaced: what changed is in YAPPLBL.OLD");
    return;
  }
  const auto first = static_cast<int32_t>(read.size / record_size);
  const auto added = static_cast<int32_t>((now.size - read.size) / record_size);
  if (added == 0) return;
  LabelFile old_file(dos, record_size);
  CheckIo(old_file.Open(old_path));
  std::vector<uint8_t> appended(static_cast<size_t>(added) * kLabelRecordSize);
  CheckIo(old_file.Seek(first));
  CheckIo(old_file.ReadRecords(appended));
  CheckIo(old_file.Close());

  // Each at the new file's end as it is then (FBB may be appending to it
  // already), numbered as the sort numbers every record: the next number
  // after the last one, which LastLabelNumber follows. The Linux FBB's keep
  // theirs.
  LabelFile labels(dos, record_size);
  CheckIo(labels.Open(LabelFilePath(run.state.UserDirPath)));
  for (int32_t i = 0; i < added; ++i) {
    LabelRecord record = LabelRecord::FromBytes(std::span<const uint8_t, kLabelRecordSize>(
        appended.data() + static_cast<size_t>(i) * kLabelRecordSize, kLabelRecordSize));
    if (!run.state.LinuxFbb) record.Number = ++run.state.LastLabelNumber;
    CheckIo(labels.Append(record));
  }
  CheckIo(labels.Commit());
  CheckIo(labels.Close());
  WarnAndLog(run, std::to_string(added) + (added == 1 ? " label" : " labels") +
                      " written to YAPPLBL.DAT while it was replaced: appended to the new YAPPLBL.DAT");
}

}  // namespace

void RotateLabelFiles(Run& run, const FileStamp& read, bool backup) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  const std::string dat_path = LabelFilePath(folder);
  const std::string new_path = LabelFilePath(folder, kNewLabelFileName);
  const std::string old_path = LabelFilePath(folder, kOldLabelFileName);
  IgnoreDosError(dos.Delete(old_path));  // usually there; when it stays, KeepAs fails
  CheckIo(dos.KeepAs(dat_path, old_path));
  CheckIo(dos.RenameOver(new_path, dat_path));
  // After the rename, so that the look before it stays the last step before
  // it; by the old file's second name, which nothing writes again. The
  // labels it keeps are on the disk as YAPPLBL.OLD: it is not flushed.
  if (backup) KeepLabelBackup(run, kOldLabelFileName);
  // Flushed with the list, before the list takes its place: until then a
  // power cut leaves the previous labels, whole, as YAPPLBL.DAT.
  CheckIo(dos.CommitDirectoryLater(folder));
  CatchUpLabels(run, read);
}

}  // namespace vorlane
