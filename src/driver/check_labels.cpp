#include "driver/check_labels.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/check_lines.h"
#include "labels/label_file.h"
#include "labels/label_file_access.h"
#include "labels/label_file_width.h"
#include "labels/label_recovery.h"
#include "labels/label_set.h"
#include "labels/missing_drives.h"
#include "labels/record_width.h"
#include "labels/sort_label_file.h"
#include "platform/exit.h"
#include "run/host_text.h"
#include "run/run.h"

namespace vorlane {
namespace {

struct DroppedLabel {
  std::string yapp_path;
  std::string real_path;
  DropReason reason;
};

// What the compaction keeps is only counted; what it drops is named.
class CheckedLabels final : public CompactionOutput {
 public:
  int32_t kept() const override { return kept_; }
  void Keep(const LabelRecord& record) override {
    ++kept_;
    const auto bytes = record.Bytes();
    kept_bytes_.insert(kept_bytes_.end(), bytes.begin(), bytes.end());
  }
  LabelSet KeptSet() const {
    LabelSet set(kept_);
    set.Append(kept_bytes_);
    return set;
  }
  void Drop(std::string_view yapp_path, const std::string& real_path, DropReason reason) override {
    dropped_.push_back({std::string(yapp_path), real_path, reason});
  }
  const std::vector<DroppedLabel>& dropped() const { return dropped_; }

 private:
  int32_t kept_ = 0;
  std::vector<uint8_t> kept_bytes_;
  std::vector<DroppedLabel> dropped_;
};

std::string Plural(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The label file as the sort would open it: YAPPLBL.DAT, or the file a run
// would put back in its place (then named in source). For reading only:
// what the sort's open for writing would meet is asked of the DOS layer.
void OpenAsTheSortWould(Run& run, LabelFile& labels, std::optional<LabelSource>& source) {
  Dos& dos = run.machine.dos();
  const std::string dat = LabelFilePath(run.state.UserDirPath);
  DosError opened = labels.OpenRead(dat);
  if (opened == DosError::FileNotFound) {
    source = LabelFileToRestore(run);
    if (source) opened = labels.OpenRead(LabelFilePath(run.state.UserDirPath, source->name));
  } else if (opened == DosError::None) {
    opened = dos.CheckWritable(dat, WritableAs::InPlace);
  }
  if (opened != DosError::None) LabelFileDidNotOpen(run, opened);
}

void SayDropped(Run& run, const std::vector<DroppedLabel>& dropped) {
  for (const DroppedLabel& label : dropped) {
    std::string line = "    " + DosTextForHost(label.yapp_path);
    if (!label.real_path.empty() && label.real_path.front() != '\0' && label.real_path != label.yapp_path) {
      line += " = " + DosTextForHost(label.real_path);
    }
    SayLine(run, line + ": " + std::string(DropReasonText(label.reason)));
  }
}

}  // namespace

std::optional<LabelSet> CheckLabels(Run& run) {
  RunState& state = run.state;
  LabelFile labels(run.machine.dos());
  std::optional<LabelSource> source;
  OpenAsTheSortWould(run, labels, source);
  const std::string path = LabelFilePath(state.UserDirPath, source ? source->name : kLabelFileName);
  state.LabelRecordSize = kLabelRecordSize;
  if (state.LinuxFbb) JudgeLabelFileWidth(run, path);
  labels.UseRecordSize(state.LabelRecordSize);
  if (source) {
    SayLine(run, "Labels: YAPPLBL.DAT is missing: a run puts it back from " + std::string(source->name) + " (" +
                     Plural(static_cast<int64_t>(source->records), "label", "labels") + ") and sorts that");
  }

  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  state.LabelsRead = count;
  if (count > kMaxSortedRecords) {
    if (!state.LinuxFbb) JudgeLabelFileWidth(run, path);
    SayLine(run, "Labels: " + DosAndHost(run, path) + ": " + Plural(count, "label", "labels") + ", more than " +
                     std::to_string(kMaxSortedRecords) + ": a run leaves the file as it is, unsorted");
    return std::nullopt;
  }
  EndIfTooFewLabels(run, labels, count);
  EndIfLabelFolderNotWritable(run, labels);
  LabelSet records(count, LabelPathCase(state));
  CheckIo(labels.Read(records));
  IgnoreDosError(labels.Close());  // only read from: nothing to lose
  if (!state.LinuxFbb) {
    FileStamp stamp;
    if (run.machine.dos().Stamp(path, stamp) == DosError::None &&
        ShowsWideRecords(records.Head(kRecordWidthSample), stamp.size)) {
      EndForWideRecords(run, path);
    }
  }

  const std::vector<uint16_t> SortIndex = SortRecords(run, records);
  CheckedLabels judged;
  MissingDrives missing(run);
  CompactRecords(run, records, SortIndex, judged, missing);
  missing.Warn();

  SayLine(run, "Labels: " + DosAndHost(run, path) + ": " + Plural(count, "label", "labels") + " read");
  const int32_t unseen = judged.kept() - state.DirCount - state.FilesCount;
  std::string kept = "  kept: " + std::to_string(judged.kept()) + " (" +
                     Plural(state.DirCount, "directory", "directories") + " for the list, " +
                     Plural(state.FilesCount, "file", "files");
  if (unseen > 0) kept += ", " + std::to_string(unseen) + " not looked at: see the warnings";
  SayLine(run, kept + ")");
  SayLine(run, "  dropped: " + std::to_string(judged.dropped().size()));
  SayDropped(run, judged.dropped());
  // The list is made from what the compaction kept: too few end the run
  // there, after the sort has replaced the file.
  EndIfTooFewLabels(run, labels, judged.kept());
  return judged.KeptSet();
}

}  // namespace vorlane
