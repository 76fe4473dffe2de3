#include "labels/sort_label_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/status_panel.h"
#include "labels/label_file.h"
#include "labels/label_record.h"
#include "labels/label_set.h"
#include "labels/path_order.h"
#include "labels/yapp_path.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

// Records written to the new file per DOS write.
constexpr size_t kRecordsPerWrite = 256;

[[noreturn]] void LabelFileNotFound(Run& run) {
  Crt& crt = run.machine.crt();
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine();
  crt.WriteLine("\xFE YAPPLBL.DAT not found");
  ShowCursor(run);
  EndRun(1);
}

// In the places of the two bars.
void ShowTooLarge(Run& run, int32_t count) {
  ShowInBarPlace(run, PanelBar::Sort, " \xFE UnAbLe To Sort Things Out! \xFE");
  ShowInBarPlace(run, PanelBar::Check, " \xFE " + std::to_string(count) + " Records?  Get Real Dude..:) \xFE");
  ShowCount(run, PanelCount::Records, count, PanelShade::Final);
}

// Binary insertion sort over record indices: SortIndex[k] (k from 1) is the
// index of the record that comes k-th in Path order. A record goes behind
// every record with an equal key, so equal paths keep their file order.
std::vector<uint16_t> SortRecords(Run& run, const LabelSet& records) {
  RunState& state = run.state;
  const int32_t count = records.count();
  std::vector<uint16_t> SortIndex(static_cast<size_t>(count) + 1);
  SortIndex[1] = 0;
  for (int32_t i = 2; i <= count; ++i) {
    WaitRetrace(run);
    ShowBar(run, PanelBar::Sort, static_cast<uint16_t>(i), static_cast<uint16_t>(count));
    const LabelRecord current = LabelRecord::FromBytes(records.Record(i - 1));
    if (current.Number > state.LastLabelNumber) state.LastLabelNumber = current.Number;
    ShowCountInRetrace(run, PanelCount::Records, i, PanelShade::Counting);

    const std::string_view key = records.PathKey(i - 1, kPathAsSortKey);
    int32_t lo = 0, hi = i;
    while (hi - lo > 1) {
      const int32_t mid = (hi + lo) / 2;
      if (PathLess(key, records.PathKey(SortIndex[static_cast<size_t>(mid)], kPathAsSortKey))) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    std::memmove(&SortIndex[static_cast<size_t>(hi) + 1], &SortIndex[static_cast<size_t>(hi)],
                 static_cast<size_t>(i - hi) * sizeof(uint16_t));
    SortIndex[static_cast<size_t>(hi)] = static_cast<uint16_t>(i - 1);
  }
  ShowCount(run, PanelCount::Records, count, PanelShade::Final);
  return SortIndex;
}

// The new file, written in blocks of records as they are kept.
class NewFileWriter {
 public:
  explicit NewFileWriter(LabelFile& file) : file_(file) { pending_.reserve(kRecordsPerWrite * kLabelRecordSize); }

  int32_t written() const { return written_; }

  void Append(const LabelRecord& record) {
    const auto bytes = record.Bytes();
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    ++written_;
    if (pending_.size() >= kRecordsPerWrite * kLabelRecordSize) Flush();
  }

  // I/O checked: a failed seek or write ends the run.
  void Flush() {
    if (pending_.empty()) return;
    const auto first = static_cast<int32_t>(written_ - pending_.size() / kLabelRecordSize);
    CheckIo(file_.WriteRecords(first, pending_));
    pending_.clear();
  }

 private:
  LabelFile& file_;
  std::vector<uint8_t> pending_;
  int32_t written_ = 0;
};

// The records in Path order, without the deleted entries, renumbered; the
// labelled directories into DirTable.
void CompactRecords(Run& run, const LabelSet& records, const std::vector<uint16_t>& SortIndex, NewFileWriter& out) {
  RunState& state = run.state;
  const int32_t count = records.count();
  Dos& dos = run.machine.dos();
  // The labels are judged by the folders as they stand when the pass first
  // looks into each: a folder is checked against the host once, not once
  // per label, and what changes meanwhile is seen by the next run.
  const DosPass pass(dos);
  std::string PrevRealPath;
  state.DirCount = 0;
  for (int32_t i = 1; i <= count; ++i) {
    WaitRetrace(run);
    ShowBar(run, PanelBar::Check, static_cast<uint16_t>(i), static_cast<uint16_t>(count));
    const int32_t index = SortIndex[static_cast<size_t>(i)];
    LabelRecord record = LabelRecord::FromBytes(records.Record(index));
    const std::string yapp(records.PathKey(index, kPathAsName));
    const bool no_rest = yapp.size() <= 3;
    std::string real = ResolveYappPath(run, yapp);

    // A drive's own root, a duplicate of the record before, a step up or a
    // broken path: dropped without asking the disk.
    if (no_rest || real == PrevRealPath || real.find("\\.") != std::string::npos ||
        (!real.empty() && real.front() == '\0')) {
      ++state.DeletedCount;
      ShowCount(run, PanelCount::Deleted, state.DeletedCount, PanelShade::Counting);
      PrevRealPath = std::move(real);
      continue;
    }
    uint8_t attributes = 0;
    if (dos.GetAttributes(real, attributes, AttributeDetail::KindOnly) != DosError::None) {
      ++state.DeletedCount;  // nothing of that name: not shown until the end
      PrevRealPath = std::move(real);
      continue;
    }
    // These attributes are DirExists(real) and PathExists(real) already: DOS
    // takes C:\PUB, C:\PUB\ and C:\PUB\. for the same directory, and a file's
    // name followed by "\." for no path at all. Asking again would double the
    // lookups of the pass, which is bound by them.
    const bool is_directory = (attributes & kAttrDirectory) != 0;
    if (is_directory && state.DirCount < kLabelledDirLimit) {
      ++state.DirCount;
      state.DirTable[static_cast<size_t>(state.DirCount)] =
          MakeDirEntry(real, yapp, FieldText(record.LabelText, WithoutNul::Empty));
      ShowCount(run, PanelCount::Directories, state.DirCount, PanelShade::Counting);
    } else {
      ++state.FilesCount;
      ShowCount(run, PanelCount::Files, state.FilesCount, PanelShade::Counting);
    }
    record.Number = out.written() + 1;
    state.LastLabelNumber = record.Number;
    out.Append(record);
    PrevRealPath = std::move(real);
  }
  out.Flush();
}

}  // namespace

void SortLabelFile(Run& run) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  state.LastLabelNumber = 0;
  const std::string dat_path = LabelFilePath(state.UserDirPath);
  const std::string new_path = LabelFilePath(state.UserDirPath, kNewLabelFileName);
  const std::string old_path = LabelFilePath(state.UserDirPath, kOldLabelFileName);

  LabelFile labels(dos);
  if (labels.Open(dat_path) != DosError::None) LabelFileNotFound(run);
  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  if (count > kMaxSortedRecords) {
    IgnoreDosError(labels.Close());  // only read from: nothing to lose
    ShowTooLarge(run, count);
    return;
  }
  EndIfTooFewLabels(run, labels, count);

  // From here on every failure ends the run with its error number.
  CheckIo(labels.Close());
  CheckIo(labels.Open(dat_path));
  LabelFile fresh(dos);
  CheckIo(fresh.Create(new_path));
  LabelSet records(count);
  CheckIo(labels.Read(records));

  const std::vector<uint16_t> SortIndex = SortRecords(run, records);
  NewFileWriter out(fresh);
  CompactRecords(run, records, SortIndex, out);

  CheckIo(labels.Close());
  // On the disk before it takes the old file's place, so that a power cut
  // cannot leave a short label file behind.
  CheckIo(fresh.Commit());
  CheckIo(fresh.Close());
  ShowCount(run, PanelCount::Files, state.FilesCount, PanelShade::Final);
  ShowCount(run, PanelCount::Directories, state.DirCount, PanelShade::Final);
  ShowCount(run, PanelCount::Deleted, state.DeletedCount, PanelShade::Final);

  IgnoreDosError(dos.Delete(old_path));  // usually there; when it stays, the rename below fails
  CheckIo(dos.Rename(dat_path, old_path));
  CheckIo(dos.Rename(new_path, dat_path));
  CheckIo(dos.CommitDirectory(state.UserDirPath));
}

}  // namespace vorlane
