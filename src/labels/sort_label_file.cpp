#include "labels/sort_label_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/progress_bar.h"
#include "console/screen.h"
#include "labels/label_file.h"
#include "labels/label_record.h"
#include "labels/path_order.h"
#include "labels/yapp_path.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/run.h"

namespace vorlane {
namespace {

// The status panel: the Info window's values, and the bars of the windows
// "Sorting YAPPLBL.DAT" and "Reality Check".
constexpr uint8_t kValueColumn = 17;
constexpr uint8_t kDeletedColumn = 21;
constexpr uint8_t kRecordsRow = 4;
constexpr uint8_t kFilesRow = 5;
constexpr uint8_t kDirectoriesRow = 6;
constexpr uint8_t kDeletedRow = 9;
constexpr uint8_t kBarColumn = 35;
constexpr uint8_t kSortBarRow = 4;
constexpr uint8_t kCheckBarRow = 9;
constexpr uint16_t kBarWidth = 40;
constexpr uint16_t kCounting = 0x1F;
constexpr uint16_t kRecordsCounting = 0x17;
constexpr uint16_t kFinal = 0x1E;
constexpr uint16_t kMessage = 0x0E;
constexpr uint16_t kSortBar = 0x04;
constexpr uint16_t kCheckBar = 0x02;

// Records written to the new file per DOS write.
constexpr size_t kRecordsPerWrite = 256;

std::string Decimal(long value) { return std::to_string(value); }

constexpr std::string_view kReadingLabels = "reading the label file";

[[noreturn]] void LabelFileNotFound(Run& run, const std::string& path) {
  NoteDosFailure(run, kReadingLabels, path);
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
  WriteAt(run, kBarColumn, kSortBarRow, kMessage, " \xFE UnAbLe To Sort Things Out! \xFE");
  WriteAt(run, kBarColumn, kCheckBarRow, kMessage, " \xFE " + Decimal(count) + " Records?  Get Real Dude..:) \xFE");
  WriteAt(run, kValueColumn, kRecordsRow, kFinal, Decimal(count));
}

// The label file held in memory: record n (from 1) at (n - 1) * 160.
class RecordsInMemory {
 public:
  explicit RecordsInMemory(int32_t count) : bytes_(static_cast<size_t>(count) * kLabelRecordSize) {}
  std::span<uint8_t> bytes() { return bytes_; }

  std::span<const uint8_t, kLabelRecordSize> Record(int32_t n) const {
    return std::span<const uint8_t, kLabelRecordSize>(bytes_.data() + static_cast<size_t>(n - 1) * kLabelRecordSize,
                                                      kLabelRecordSize);
  }
  // The sort key: Path up to its first NUL; a Path without NUL sorts as empty.
  std::string_view Key(int32_t n) const {
    const auto* path = reinterpret_cast<const char*>(Record(n).data());
    const void* nul = std::memchr(path, 0, kPathFieldSize);
    return nul == nullptr ? std::string_view() : std::string_view(path, static_cast<const char*>(nul) - path);
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Binary insertion sort over record numbers: SortIndex[k] (from 1) is the
// record that comes k-th in Path order. A record goes behind every record
// with an equal key, so equal paths keep their file order.
std::vector<uint16_t> SortRecords(Run& run, const RecordsInMemory& records, int32_t count) {
  RunState& state = run.state;
  std::vector<uint16_t> SortIndex(static_cast<size_t>(count) + 1);
  SortIndex[1] = 1;
  std::string bar;
  for (int32_t i = 2; i <= count; ++i) {
    WaitRetrace(run);
    if (ProgressBar(run, static_cast<uint16_t>(i), static_cast<uint16_t>(count), kBarWidth, bar)) {
      WriteAt(run, kBarColumn, kSortBarRow, kSortBar, bar);
    }
    const LabelRecord current = LabelRecord::FromBytes(records.Record(i));
    if (current.Number > state.LastLabelNumber) state.LastLabelNumber = current.Number;
    WriteAtInRetrace(run, kValueColumn, kRecordsRow, kRecordsCounting, Decimal(i));

    const std::string_view key = records.Key(i);
    int32_t lo = 0, hi = i;
    while (hi - lo > 1) {
      const int32_t mid = (hi + lo) / 2;
      if (PathLess(key, records.Key(SortIndex[static_cast<size_t>(mid)]))) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    std::memmove(&SortIndex[static_cast<size_t>(hi) + 1], &SortIndex[static_cast<size_t>(hi)],
                 static_cast<size_t>(i - hi) * sizeof(uint16_t));
    SortIndex[static_cast<size_t>(hi)] = static_cast<uint16_t>(i);
  }
  WriteAt(run, kValueColumn, kRecordsRow, kFinal, Decimal(count));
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
void CompactRecords(Run& run, const RecordsInMemory& records, const std::vector<uint16_t>& SortIndex, int32_t count,
                    NewFileWriter& out) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  std::string PrevRealPath;
  state.DirCount = 0;
  std::string bar;
  for (int32_t i = 1; i <= count; ++i) {
    WaitRetrace(run);
    if (ProgressBar(run, static_cast<uint16_t>(i), static_cast<uint16_t>(count), kBarWidth, bar)) {
      WriteAt(run, kBarColumn, kCheckBarRow, kCheckBar, bar);
    }
    LabelRecord record = LabelRecord::FromBytes(records.Record(SortIndex[static_cast<size_t>(i)]));
    const std::string yapp = FieldText(record.Path, WithoutNul::WholeField);
    const bool no_rest = yapp.size() <= 3;
    std::string real = ResolveYappPath(run, yapp);

    // A drive's own root, a duplicate of the record before, a step up or a
    // broken path: dropped without asking the disk.
    if (no_rest || real == PrevRealPath || real.find("\\.") != std::string::npos ||
        (!real.empty() && real.front() == '\0')) {
      ++state.DeletedCount;
      WriteAt(run, kDeletedColumn, kDeletedRow, kCounting, Decimal(state.DeletedCount));
      PrevRealPath = std::move(real);
      continue;
    }
    uint8_t attributes = 0;
    if (dos.GetAttributes(real, attributes) != DosError::None) {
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
      WriteAt(run, kValueColumn, kDirectoriesRow, kCounting, Decimal(state.DirCount));
    } else {
      ++state.FilesCount;
      WriteAt(run, kValueColumn, kFilesRow, kCounting, Decimal(state.FilesCount));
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
  const std::string dat_path = state.UserDirPath + std::string(kLabelFileName);
  const std::string new_path = state.UserDirPath + std::string(kNewLabelFileName);
  const std::string old_path = state.UserDirPath + std::string(kOldLabelFileName);

  LabelFile labels(dos);
  if (labels.Open(dat_path) != DosError::None) LabelFileNotFound(run, dat_path);
  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  state.LabelsRead = count;
  if (count > kMaxSortedRecords) {
    labels.Close();  // only read from: nothing to lose
    ShowTooLarge(run, count);
    return;
  }
  if (count < kMinLabelRecords) {
    labels.Close();
    EndForTooFewLabels(run, count);
  }

  // From here on every failure ends the run with its error number.
  CheckIo(labels.Close());
  CheckIo(labels.Open(dat_path));
  LabelFile fresh(dos);
  CheckIo(fresh.Create(new_path));
  RecordsInMemory records(count);
  CheckIo(labels.ReadRecords(0, records.bytes()));

  const std::vector<uint16_t> SortIndex = SortRecords(run, records, count);
  NewFileWriter out(fresh);
  CompactRecords(run, records, SortIndex, count, out);

  CheckIo(labels.Close());
  // On the disk before it takes the old file's place, so that a power cut
  // cannot leave a short label file behind.
  CheckIo(fresh.Commit());
  CheckIo(fresh.Close());
  WriteAt(run, kValueColumn, kFilesRow, kFinal, Decimal(state.FilesCount));
  WriteAt(run, kValueColumn, kDirectoriesRow, kFinal, Decimal(state.DirCount));
  WriteAt(run, kDeletedColumn, kDeletedRow, kFinal, Decimal(state.DeletedCount));

  dos.Delete(old_path);  // usually there; when it stays, the rename below fails
  CheckIo(dos.Rename(dat_path, old_path));
  CheckIo(dos.Rename(new_path, dat_path));
  CheckIo(dos.CommitDirectory(state.UserDirPath));
}

[[noreturn]] void EndForTooFewLabels(Run& run, int32_t count) {
  NoteFailure(run, kReadingLabels, run.state.UserDirPath + std::string(kLabelFileName),
              "it holds " + std::to_string(count) + (count == 1 ? " label" : " labels") + ", at least " +
                  std::to_string(kMinLabelRecords) + " are needed");
  Crt& crt = run.machine.crt();
  ClearTextScreen(run);
  crt.NormVideo();
  crt.ClrScr();
  crt.WriteLine();
  // The run ends with its own message whether or not the log takes the line.
  WriteDebugLineUnchecked(run, {"Not enough information in YAPPLBL.DAT left. Needs at least 4 labels!"});
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine("\xFE YAPPLBL.DAT contains not enough information!");
  crt.WriteLine("\xFE VORLANE aborted. :-(");
  ShowCursor(run);
  EndRun(1);
}

}  // namespace vorlane
