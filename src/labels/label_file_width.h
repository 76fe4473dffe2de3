#pragma once
// The width of YAPPLBL.DAT's records. A classic installation works on
// 160-byte records only: a file that shows the 64-bit Linux FBB's 168-byte
// records ends the run before anything is written. An installation of the
// Linux FBB takes the width the file shows and keeps it; a file that shows
// neither ends the run the same way.

#include <cstdint>
#include <span>
#include <string_view>

namespace vorlane {

struct Run;

// The exit code of a run that left a label file of other records as it
// was. No DOS or run-time error has this number.
inline constexpr int kOtherLabelRecordsExitCode = 79;

// Whether a classic run must leave the label file alone: its bytes (the
// whole records the sort read, or its beginning) show 168-byte records by
// their contents (JudgeRecordWidth).
bool ShowsWideRecords(std::span<const uint8_t> bytes, uint64_t file_size);

// Ends the run for a label file of 168-byte records met by a classic run:
// a message that names the 64-bit Linux FBB and --fbb-conf, exit code
// kOtherLabelRecordsExitCode. The caller has closed what it opened.
[[noreturn]] void EndForWideRecords(Run& run, std::string_view path);

// Reads the label file at path and judges it before it is counted: on a
// Linux FBB installation, sets run.state.LabelRecordSize to the width found
// or ends the run (neither width, or a wide record that the 160-byte form
// cannot give back); on a classic one, ends the run as EndForWideRecords
// does when the file shows 168-byte records. A file that cannot be read here
// is left to the sort's own read, which meets the same error.
void JudgeLabelFileWidth(Run& run, std::string_view path);

}  // namespace vorlane
