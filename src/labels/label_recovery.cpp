#include "labels/label_recovery.h"

#include <string>

#include "labels/label_file.h"
#include "labels/record_width.h"
#include "platform/exit.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

// The records of a complete label file; 0 when it is not one. On the Linux
// FBB a file of whole 168-byte records is one too (the sort judges which
// width it holds).
uint64_t CompleteRecords(Dos& dos, const std::string& path, bool linux_fbb) {
  FileStamp stamp;
  if (dos.Stamp(path, stamp) != DosError::None) return 0;
  for (const size_t size : {kLabelRecordSize, kWideLabelRecordSize}) {
    if (stamp.size % size == 0 && stamp.size / size >= kMinLabelRecords) return stamp.size / size;
    if (!linux_fbb) break;
  }
  return 0;
}

}  // namespace

std::optional<LabelSource> LabelFileToRestore(Run& run) {
  Dos& dos = run.machine.dos();
  for (std::string_view name : {kOldLabelFileName, kNewLabelFileName}) {
    const uint64_t records = CompleteRecords(dos, LabelFilePath(run.state.UserDirPath, name), run.state.LinuxFbb);
    if (records != 0) return LabelSource{name, records};
  }
  return std::nullopt;
}

bool RestoreLabelFile(Run& run) {
  const std::optional<LabelSource> found = LabelFileToRestore(run);
  if (!found) return false;
  Dos& dos = run.machine.dos();
  const std::string dat = LabelFilePath(run.state.UserDirPath);
  const std::string source = LabelFilePath(run.state.UserDirPath, found->name);
  // YAPPLBL.NEW is made afresh by the sort: it must not stay a second
  // name of the label file. YAPPLBL.OLD is the same file as the newest
  // backup, which nothing may write again: the label file put back is a
  // copy of it.
  CheckIo(found->name == kNewLabelFileName ? dos.Rename(source, dat) : dos.KeepAs(source, dat, Dos::KeepKind::Copy));
  WarnAndLog(run, "YAPPLBL.DAT was missing: put back from " + std::string(found->name) + " (" +
                      std::to_string(found->records) + " labels)");
  return true;
}

}  // namespace vorlane
