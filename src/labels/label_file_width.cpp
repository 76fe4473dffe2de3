/*
 * Finds out whether the label file holds 160-byte or 168-byte records before the sort works on it.
 * The file's bytes are read, a sample of them is judged together with the full file size, and the
 * installation's kind decides what follows. A classic run goes on unless the contents show wide
 * records. A Linux FBB run needs a definite width, checks that every whole wide record can be
 * narrowed, and stores the width in the run state. Each refusal goes through one function that
 * leaves the label file untouched and ends the run.
 */
#include "labels/label_file_width.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "labels/record_width.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/run.h"

namespace vorlane {
namespace {

// The reason goes to the failure note and the debug log, the two lines to the screen. Since this
// does not return, the code after a refusal can rely on the refused case being gone.
[[noreturn]] void EndLeavingFile(Run& run, std::string_view path, const std::string& reason,
                                 std::string_view first_line, std::string_view second_line) {
  NoteFailure(run, "reading the label file", std::string(path), reason);
  IgnoreDosError(WriteDebugLineUnchecked(run, {"YAPPLBL.DAT left as it is: ", reason}));
  Crt& crt = run.machine.crt();
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine();
  crt.WriteLine(std::string("\xFE ") + std::string(first_line));
  crt.WriteLine(std::string("\xFE ") + std::string(second_line));
  ShowCursor(run);
  EndRun(kOtherLabelRecordsExitCode);
}

// The file's beginning (all of it when whole), or nothing when it cannot
// be read.
bool ReadFileBytes(Run& run, std::string_view path, bool whole, std::vector<uint8_t>& bytes, uint32_t& size) {
  ByteFile file(run.machine.dos());
  if (file.Open(path, FileAccess::Read) != DosError::None) return false;
  if (file.Size(size) != DosError::None) return false;
  // The size reported to the caller stays that of the whole file even when only the sample is
  // read.
  bytes.resize(whole ? size : std::min<size_t>(size, kRecordWidthSample));
  size_t got = 0;
  if (file.Read(bytes, got) != DosError::None) return false;
  // The read may deliver less than was asked for; without this cut the judgement would take the
  // zero filling for file contents.
  bytes.resize(got);
  IgnoreDosError(file.Close());  // only read from
  return true;
}

}  // namespace

// Size alone cannot refuse a file: 3360 bytes are both 21 records of 160 and 20 of 168. The sample
// is cut to the bytes there are, because first() must not ask for more than the span holds.
bool ShowsWideRecords(std::span<const uint8_t> bytes, uint64_t file_size) {
  const RecordWidthJudgement judged =
      JudgeRecordWidth(bytes.first(std::min(bytes.size(), kRecordWidthSample)), file_size);
  return judged.width == RecordWidth::Wide && judged.by_contents;
}

void EndForWideRecords(Run& run, std::string_view path) {
  EndLeavingFile(run, path, "its records are 168 bytes, as the 64-bit Linux FBB writes them",
                 "YAPPLBL.DAT holds 168-byte records: it comes from the 64-bit Linux FBB.",
                 "VORLANE left it as it is: run it with --fbb-conf and that FBB's fbb.conf.");
}

void JudgeLabelFileWidth(Run& run, std::string_view path) {
  RunState& state = run.state;
  // Set first, so that a classic run and a file that cannot be read both go on with 160.
  state.LabelRecordSize = kLabelRecordSize;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  // A Linux FBB run reads the whole file, since each wide record is tested below; a classic run
  // needs only the sample.
  if (!ReadFileBytes(run, path, state.LinuxFbb, bytes, size)) return;
  if (!state.LinuxFbb) {
    if (ShowsWideRecords(bytes, size)) EndForWideRecords(run, path);
    return;
  }
  // Unlike the classic case, a width is accepted here whether or not the contents were what showed
  // it.
  const RecordWidthJudgement judged =
      JudgeRecordWidth(std::span(bytes).first(std::min(bytes.size(), kRecordWidthSample)), size);
  if (judged.width == RecordWidth::Undecided) {
    EndLeavingFile(run, path, "neither its size nor its records show 160-byte or 168-byte records",
                   "YAPPLBL.DAT shows neither 160-byte nor 168-byte records.",
                   "VORLANE left it as it is: is it a label file of the Linux FBB?");
  }
  if (judged.width == RecordWidth::Wide) {
    // A partial record at the end is left out: 1000 bytes give 5 whole records, 840 bytes wide and
    // 800 narrow.
    const size_t whole = bytes.size() / kWideLabelRecordSize * kWideLabelRecordSize;
    std::vector<uint8_t> narrow(whole / kWideLabelRecordSize * kLabelRecordSize);
    // This is a trial whose output is thrown away. It finds a record that cannot be narrowed now,
    // before later reads would fail on it; the index counts from 0, the message from 1.
    if (const int64_t bad = NarrowRecords(std::span(bytes).first(whole), narrow); bad >= 0) {
      EndLeavingFile(run, path, "record " + std::to_string(bad + 1) + " holds a number or date beyond 32 bits",
                     "YAPPLBL.DAT: record " + std::to_string(bad + 1) + " holds a number or date beyond 32 bits.",
                     "VORLANE left it as it is: it keeps only what it can write back.");
    }
    // Reached only when every whole record has passed the trial.
    state.LabelRecordSize = kWideLabelRecordSize;
  }
  WriteDebugLine(run, {"YAPPLBL.DAT holds records of ", std::to_string(state.LabelRecordSize), " bytes"});
}

}  // namespace vorlane
