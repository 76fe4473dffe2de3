#include "filelist/improve_label.h"

#include "describe/archive_file.h"
#include "filelist/better_description.h"
#include "filelist/describe_file.h"
#include "labels/label_file.h"
#include "labels/own_label.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/run.h"

namespace vorlane {

void ImproveOwnLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view dos_path,
                     LabelRecord& record, int32_t index, std::string& description) {
  if (!run.state.Setting.ImproveLabels || !IsOwnLabelRecord(record)) return;
  // The better source first: most files have none, and then the classic
  // description need not be worked out again.
  ArchiveFile archive(run.machine.dos());
  const std::optional<std::string> better = BetterDescription(run, dos_path, &archive);
  if (!better || *better == description) return;
  const std::string classic = ClassicDescription(run, yapp_name, dos_path, &archive);
  archive.Close();
  if (!IsUntouchedOwnLabel(record, classic)) return;
  LabelRecord improved = record;
  SetLabelText(improved, *better);
  bool rewritten = false;
  CheckIo(labels.Rewrite(index, record, improved, rewritten));
  if (!rewritten) {
    WriteDebugLine(run, {"Label changed meanwhile, left as it is: ", yapp_name});
    return;
  }
  WriteDebugLine(run, {"Label improved for ", yapp_name});
  ++run.state.LabelsImproved;
  record = improved;
  description = *better;
}

}  // namespace vorlane
