#include "filelist/improve_label.h"

#include <algorithm>

#include "filelist/better_description.h"
#include "filelist/describe_file.h"
#include "filelist/new_label.h"
#include "labels/label_file.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint32_t kMinute = 60;

}  // namespace

bool IsOwnLabelRecord(const LabelRecord& record) {
  return std::equal(record.Creator.begin(), record.Creator.end(), kOwnCreator.begin(), kOwnCreator.end()) &&
         record.Created % kMinute == 0;
}

void ImproveOwnLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view dos_path,
                     LabelRecord& record, int32_t index, std::string& description) {
  if (!run.state.Setting.ImproveLabels || !IsOwnLabelRecord(record)) return;
  // The better source first: most files have none, and then the classic
  // description need not be worked out again.
  const std::optional<std::string> better = BetterDescription(run, dos_path);
  if (!better || *better == description) return;
  if (ClassicDescription(run, yapp_name, dos_path) != description) return;
  SetLabelText(record, *better);
  WriteDebugLine(run, {"Label improved for ", yapp_name});
  CheckIo(labels.Seek(index));
  CheckIo(labels.Write(record));
  description = *better;
}

}  // namespace vorlane
