#include "labels/label_recovery.h"

#include <string>

#include "labels/label_file.h"
#include "platform/exit.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

// The records of a complete label file; 0 when it is not one.
uint64_t CompleteRecords(Dos& dos, const std::string& path) {
  FileStamp stamp;
  if (dos.Stamp(path, stamp) != DosError::None) return 0;
  if (stamp.size % kLabelRecordSize != 0 || stamp.size / kLabelRecordSize < kMinLabelRecords) return 0;
  return stamp.size / kLabelRecordSize;
}

}  // namespace

std::optional<LabelSource> LabelFileToRestore(Run& run) {
  Dos& dos = run.machine.dos();
  for (std::string_view name : {kOldLabelFileName, kNewLabelFileName}) {
    const uint64_t records = CompleteRecords(dos, LabelFilePath(run.state.UserDirPath, name));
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
  // name of the label file. YAPPLBL.OLD is only ever deleted.
  CheckIo(found->name == kNewLabelFileName ? dos.Rename(source, dat) : dos.KeepAs(source, dat));
  WarnAndLog(run, "YAPPLBL.DAT was missing: put back from " + std::string(found->name) + " (" +
                      std::to_string(found->records) + " labels)");
  return true;
}

}  // namespace vorlane
