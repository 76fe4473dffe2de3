#include "labels/sort_label_file.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/status_panel.h"
#include "describe/classic_description.h"
#include "labels/label_file.h"
#include "labels/label_file_access.h"
#include "labels/label_file_width.h"
#include "labels/label_record.h"
#include "labels/label_recovery.h"
#include "labels/label_rotation.h"
#include "labels/label_set.h"
#include "labels/missing_drives.h"
#include "labels/own_label.h"
#include "labels/path_order.h"
#include "labels/record_width.h"
#include "labels/yapp_path.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/run.h"

namespace vorlane {
namespace {

// Records written to the new file per DOS write.
constexpr size_t kRecordsPerWrite = 256;
// How many times the file is sorted when FBB keeps writing to it meanwhile.
constexpr int kSortAttempts = 4;

// FBB wrote to the file during every sort: it is left as it is.
[[noreturn]] void LabelFileKeepsChanging(Run& run) {
  NoteFailure(run, "sorting the label file", LabelFilePath(run.state.UserDirPath), "FBB kept writing it meanwhile");
  Crt& crt = run.machine.crt();
  IgnoreDosError(run.machine.dos().Delete(LabelFilePath(run.state.UserDirPath, kNewLabelFileName)));
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine();
  crt.WriteLine("\xFE YAPPLBL.DAT kept changing while it was sorted (FBB writing to it?)");
  crt.WriteLine("\xFE VORLANE left it as it is: try again later.");
  ShowCursor(run);
  EndRun(kTryAgainLaterExitCode);
}

// In the places of the two bars.
void ShowTooLarge(Run& run, int32_t count) {
  ShowInBarPlace(run, PanelBar::Sort, " \xFE UnAbLe To Sort Things Out! \xFE");
  ShowInBarPlace(run, PanelBar::Check, " \xFE " + std::to_string(count) + " Records?  Get Real Dude..:) \xFE");
  ShowCount(run, PanelCount::Records, count, PanelShade::Final);
}

}  // namespace

// The records' order by Path: SortIndex[k] (k from 1) is the index of the
// record that comes k-th in Path order. The sort is stable, so equal paths
// keep their file order: a record goes behind every record with an equal
// key.
std::vector<uint16_t> SortRecords(Run& run, const LabelSet& records) {
  RunState& state = run.state;
  const int32_t count = records.count();
  for (int32_t i = 2; i <= count; ++i) {
    WaitRetrace(run);
    ShowBar(run, PanelBar::Sort, static_cast<uint16_t>(i), static_cast<uint16_t>(count));
    const LabelRecord current = LabelRecord::FromBytes(records.Record(i - 1));
    if (current.Number > state.LastLabelNumber) state.LastLabelNumber = current.Number;
    ShowCountInRetrace(run, PanelCount::Records, i, PanelShade::Counting);
  }
  std::vector<std::string_view> keys(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) keys[static_cast<size_t>(i)] = records.PathKey(i, kPathAsSortKey);
  std::vector<uint16_t> SortIndex(static_cast<size_t>(count) + 1);
  std::iota(SortIndex.begin() + 1, SortIndex.end(), uint16_t{0});
  std::stable_sort(SortIndex.begin() + 1, SortIndex.end(),
                   [&](uint16_t a, uint16_t b) { return PathLess(keys[a], keys[b], records.letters()); });
  ShowCount(run, PanelCount::Records, count, PanelShade::Final);
  return SortIndex;
}

namespace {

// The new file, written in blocks of records as they are kept.
class NewFileWriter final : public CompactionOutput {
 public:
  NewFileWriter(LabelFile& file, const LabelSet& read, RunState& state) : file_(file), read_(read), state_(state) {
    pending_.reserve(kRecordsPerWrite * kLabelRecordSize);
  }

  int32_t kept() const override { return written_; }
  // Whether the new file holds other records than the file read, so that
  // the run changes the labels (and keeps a backup of them).
  bool Differs() const { return differs_ || written_ != read_.count(); }

  void Keep(const LabelRecord& record) override {
    const auto bytes = record.Bytes();
    if (!differs_ && !std::equal(bytes.begin(), bytes.end(), read_.Record(written_).begin())) differs_ = true;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    ++written_;
    if (pending_.size() >= kRecordsPerWrite * kLabelRecordSize) Flush();
  }

  // The first ones are named for the sysop's report.
  void Drop(std::string_view yapp_path, const std::string& /*real_path*/, DropReason reason) override {
    if (state_.DroppedLabels.size() < kDroppedLabelsNamed) {
      state_.DroppedLabels.push_back(std::string(yapp_path) + ": " + std::string(DropReasonText(reason)));
    }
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
  const LabelSet& read_;
  RunState& state_;
  std::vector<uint8_t> pending_;
  int32_t written_ = 0;
  bool differs_ = false;
};

}  // namespace

std::string_view DropReasonText(DropReason reason) {
  switch (reason) {
    case DropReason::DriveRoot:
      return "a YAPP drive's own root (its root entry stands for it)";
    case DropReason::Duplicate:
      return "the same path as the label before it";
    case DropReason::StepsUp:
      return "its path steps up (\\.)";
    case DropReason::Broken:
      return "it names no path";
    case DropReason::Gone:
      return "the file or directory is gone";
    case DropReason::Placeholder:
      return "this program's own label, unchanged: a person's label of the same path is kept";
  }
  return {};
}

namespace {

// Why a label is dropped without asking the disk, if it is: a drive's own
// root, a duplicate of the record before, a step up or a broken path.
std::optional<DropReason> DroppedUnseen(const std::string& yapp, const std::string& real,
                                        const std::string& PrevRealPath, PathCase letters) {
  if (yapp.size() <= 3) return DropReason::DriveRoot;
  if (PathEqual(real, PrevRealPath, letters)) return DropReason::Duplicate;
  if (real.find("\\.") != std::string::npos) return DropReason::StepsUp;
  if (!real.empty() && real.front() == '\0') return DropReason::Broken;
  return std::nullopt;
}

// A labelled directory on the Linux FBB, listed (and its new labels made)
// with its names as they are on the disk: the label may spell them in
// another case, which the Linux FBB's own check takes for the same.
DirTableEntry SpelledDirEntry(Dos& dos, const std::string& real, const std::string& yapp, const std::string& label) {
  std::string spelled;
  const size_t rest = yapp.size() - 3;  // the part after "X:\", the end of real
  if (dos.SpelledAsShown(real, spelled) != DosError::None || spelled.size() != real.size() || rest > real.size() ||
      !PathEqual(spelled, real, PathCase::Ignored)) {
    return MakeDirEntry(real, yapp, label);
  }
  return MakeDirEntry(spelled, yapp.substr(0, 3) + spelled.substr(spelled.size() - rest), label);
}

// The record the compaction keeps for the path it is at: written out when
// the next path comes, so that a person's label of the same path that
// follows can take the place of the program's own.
struct HeldLabel {
  bool held = false;
  LabelRecord record;
  std::string yapp;
  std::string real;
  bool file = false;  // a file that was looked at: only such a label may be a placeholder
  bool classic_known = false;
  std::string classic;  // its file's classic description, once asked
};

// Whether the label of the same path that comes after the held one takes
// its place: the held one is the program's own, untouched (a placeholder
// made before FBB labelled the file), the later one is not.
bool PersonsLabelOverOwn(Run& run, HeldLabel& held, const LabelRecord& later) {
  if (!held.file || !IsOwnLabelRecord(held.record)) return false;
  if (!held.classic_known) {
    held.classic = ClassicDescription(run, held.yapp, held.real);
    held.classic_known = true;
  }
  return IsUntouchedOwnLabel(held.record, held.classic) && !IsUntouchedOwnLabel(later, held.classic);
}

}  // namespace

void CompactRecords(Run& run, const LabelSet& records, const std::vector<uint16_t>& SortIndex, CompactionOutput& out,
                    MissingDrives& missing) {
  RunState& state = run.state;
  const int32_t count = records.count();
  Dos& dos = run.machine.dos();
  // The labels are judged by the folders as they stand when the pass first
  // looks into each: a folder is checked against the host once, not once
  // per label, and what changes meanwhile is seen by the next run.
  const DosPass pass(dos);
  std::string PrevRealPath;
  HeldLabel held;
  const auto keep_held = [&] {
    if (!held.held) return;
    // The Linux FBB's numbers are its message numbers (PACSAT's file ids):
    // they stay. A classic file is numbered afresh.
    if (!state.LinuxFbb) {
      held.record.Number = out.kept() + 1;
      state.LastLabelNumber = held.record.Number;
    }
    out.Keep(held.record);
    held.held = false;
  };
  const auto drop = [&](const std::string& yapp, const std::string& real, DropReason reason) {
    ++state.DeletedCount;
    // A label of a missing thing is not shown until the end.
    if (reason != DropReason::Gone) ShowCount(run, PanelCount::Deleted, state.DeletedCount, PanelShade::Counting);
    out.Drop(yapp, real, reason);
  };
  state.DirCount = 0;
  for (int32_t i = 1; i <= count; ++i) {
    WaitRetrace(run);
    ShowBar(run, PanelBar::Check, static_cast<uint16_t>(i), static_cast<uint16_t>(count));
    const int32_t index = SortIndex[static_cast<size_t>(i)];
    LabelRecord record = LabelRecord::FromBytes(records.Record(index));
    std::string yapp(records.PathKey(index, kPathAsName));
    std::string real = ResolveYappPath(run, yapp);

    const std::optional<DropReason> dropped = DroppedUnseen(yapp, real, PrevRealPath, records.letters());
    if (dropped) {
      // Of two labels of one path the first is kept, unless the first is
      // the program's own placeholder and the second a person's.
      if (dropped == DropReason::Duplicate && held.held && PathEqual(held.real, real, records.letters()) &&
          PersonsLabelOverOwn(run, held, record)) {
        WriteDebugLine(run, {"Own label of ", held.yapp, " dropped: a person's label of it is kept"});
        drop(held.yapp, real, DropReason::Placeholder);
        held.record = record;
        held.yapp = std::move(yapp);
        held.classic_known = false;
        continue;
      }
      // The Linux FBB drops a label at its start only when the path it
      // names is not there (t_label in its src/yapp.c): a duplicate is kept
      // while its file is, a label the program cannot look at (a step up, a
      // drive's root, a broken drive) stays as it is. An empty Path is no
      // label.
      if (!state.LinuxFbb || yapp.empty()) {
        drop(yapp, real, *dropped);
        PrevRealPath = std::move(real);
        continue;
      }
      if (dropped != DropReason::Duplicate) {
        keep_held();
        out.Keep(record);
        PrevRealPath = std::move(real);
        continue;
      }
    }
    const bool duplicate = dropped == DropReason::Duplicate;
    uint8_t attributes = 0;
    bool unseen = false;  // kept although it could not be looked at
    if (const DosError looked = dos.GetAttributes(real, attributes, AttributeDetail::KindOnly);
        looked != DosError::None) {
      if (!missing.KeepsLabel(state.YappDriveIndex, looked, real)) {
        drop(yapp, real, DropReason::Gone);
        PrevRealPath = std::move(real);
        continue;
      }
      unseen = true;
    }
    keep_held();
    // These attributes are DirExists(real) and PathExists(real) already: DOS
    // takes C:\PUB, C:\PUB\ and C:\PUB\. for the same directory, and a file's
    // name followed by "\." for no path at all. Asking again would double the
    // lookups of the pass, which is bound by them.
    const bool is_directory = (attributes & kAttrDirectory) != 0;
    if (duplicate) {
      // kept for the Linux FBB, listed once, by the record before it
    } else if (is_directory && state.DirCount < kLabelledDirLimit) {
      ++state.DirCount;
      state.DirTable[static_cast<size_t>(state.DirCount)] =
          state.LinuxFbb ? SpelledDirEntry(dos, real, yapp, FieldText(record.LabelText, WithoutNul::Empty))
                         : MakeDirEntry(real, yapp, FieldText(record.LabelText, WithoutNul::Empty));
      ShowCount(run, PanelCount::Directories, state.DirCount, PanelShade::Counting);
    } else if (!unseen) {
      ++state.FilesCount;
      ShowCount(run, PanelCount::Files, state.FilesCount, PanelShade::Counting);
    }
    PrevRealPath = real;
    held.held = true;
    held.record = record;
    held.yapp = std::move(yapp);
    held.real = std::move(real);
    held.file = !is_directory && !unseen;
    held.classic_known = false;
  }
  keep_held();
}

namespace {

// What one sort of the file came to.
enum class SortOutcome { Replaced, TooLarge, ChangedMeanwhile };

// Opens, sorts and compacts the label file into YAPPLBL.NEW and, when
// YAPPLBL.DAT is still the file it read, puts the new file in its place.
SortOutcome SortOnce(Run& run) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  state.LastLabelNumber = 0;
  state.FilesCount = 0;
  state.DeletedCount = 0;
  state.DroppedLabels.clear();
  const std::string dat_path = LabelFilePath(state.UserDirPath);
  const std::string new_path = LabelFilePath(state.UserDirPath, kNewLabelFileName);

  LabelFile labels(dos);
  if (DosError opened = labels.Open(dat_path); opened != DosError::None) {
    if (opened == DosError::FileNotFound && RestoreLabelFile(run)) opened = labels.Open(dat_path);
    if (opened != DosError::None) LabelFileDidNotOpen(run, opened);
  }
  // A Linux FBB installation's file is judged before it is counted; a
  // classic one by the records the sort reads (asking nothing more of the
  // disk), unless it is too large to be read.
  if (state.LinuxFbb) JudgeLabelFileWidth(run, dat_path);
  const size_t record_size = state.LinuxFbb ? state.LabelRecordSize : kLabelRecordSize;
  state.LabelRecordSize = record_size;
  labels.UseRecordSize(record_size);
  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  state.LabelsRead = count;
  if (count > kMaxSortedRecords) {
    if (!state.LinuxFbb) JudgeLabelFileWidth(run, dat_path);
    IgnoreDosError(labels.Close());        // only read from: nothing to lose
    IgnoreDosError(dos.Delete(new_path));  // one a killed run left; usually none
    ShowTooLarge(run, count);
    return SortOutcome::TooLarge;
  }
  EndIfTooFewLabels(run, labels, count);
  // The sort makes its new file beside the old one: a folder that cannot
  // take it is said so before anything is written.
  EndIfLabelFolderNotWritable(run, labels);

  // From here on every failure ends the run with its error number.
  CheckIo(labels.Close());
  CheckIo(labels.Open(dat_path));
  LabelFile fresh(dos, record_size);
  CheckIo(fresh.Create(new_path));
  // Taken before the read: whatever another program writes from now on
  // changes it.
  FileStamp read;
  CheckIo(labels.Stamp(read));
  // A label appended since the file was counted would not be read.
  if (read.size / record_size != static_cast<uint64_t>(count)) return SortOutcome::ChangedMeanwhile;
  LabelSet records(count, LabelPathCase(state));
  CheckIo(labels.Read(records));
  if (!state.LinuxFbb && ShowsWideRecords(records.Head(kRecordWidthSample), read.size)) {
    IgnoreDosError(labels.Close());  // only read from
    IgnoreDosError(fresh.Close());   // empty: removed below
    IgnoreDosError(dos.Delete(new_path));
    EndForWideRecords(run, dat_path);
  }

  const std::vector<uint16_t> SortIndex = SortRecords(run, records);
  NewFileWriter out(fresh, records, state);
  MissingDrives missing(run);
  CompactRecords(run, records, SortIndex, out, missing);
  out.Flush();

  CheckIo(labels.Close());
  // On the disk before it takes the old file's place, so that a power cut
  // cannot leave a short label file behind.
  CheckIo(fresh.Commit());
  CheckIo(fresh.Close());
  ShowCount(run, PanelCount::Files, state.FilesCount, PanelShade::Final);
  ShowCount(run, PanelCount::Directories, state.DirCount, PanelShade::Final);
  ShowCount(run, PanelCount::Deleted, state.DeletedCount, PanelShade::Final);

  // The file the rotation replaces is kept as a backup when the new one
  // differs from it.
  const bool backup = out.Differs() || read.size != static_cast<uint64_t>(count) * record_size;
  // FBB appends a label when a user uploads a file: one that came after the
  // read would be lost by the rename, so the file is sorted again instead.
  FileStamp now;
  CheckIo(dos.Stamp(dat_path, now));
  if (now != read) return SortOutcome::ChangedMeanwhile;

  missing.Warn();
  RotateLabelFiles(run, read, backup);
  return SortOutcome::Replaced;
}

}  // namespace

void SortLabelFile(Run& run) {
  const uint8_t drive_index = run.state.YappDriveIndex;
  for (int attempt = 1;; ++attempt) {
    // Each sort starts where the first did.
    run.state.YappDriveIndex = drive_index;
    if (SortOnce(run) != SortOutcome::ChangedMeanwhile) return;
    if (attempt == kSortAttempts) LabelFileKeepsChanging(run);
    WriteDebugLine(run, {"YAPPLBL.DAT changed while it was sorted: sorted again"});
  }
}

}  // namespace vorlane
