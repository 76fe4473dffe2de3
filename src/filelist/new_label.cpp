#include "filelist/new_label.h"

#include "labels/label_file.h"
#include "labels/record_width.h"
#include "labels/yapp_path.h"
#include "platform/exit.h"
#include "run/debug_log.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

// The Linux FBB's start-up check builds a label's host path in a buffer of
// 82 bytes: the drive's PATH ("C:", its fbbdos folder, a backslash) and the
// Path after "X:\" (t_label in its src/yapp.c, PATH from fbbdos in
// src/init_srv.c). A longer one overruns it, and Debian's build stops
// there: the BBS does not start. No label the program writes comes near.
constexpr size_t kLinuxFbbCheckBuffer = 82;

bool FitsLinuxFbbCheck(Run& run, std::string_view path) {
  if (path.size() < 3 || path[0] < 'A' || path[0] > 'H') return true;
  std::string folder = run.machine.dos().DriveFolderText(static_cast<uint8_t>(path[0] - 'A' + 1));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() || 2 + folder.size() + 1 + (path.size() - 3) < kLinuxFbbCheckBuffer;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The first YAPP item (its closing backslash dropped) that occurs in the
// directory's path: the drive the file lives on, so its label names it.
void ChooseDriveIndex(Run& run, std::string_view real_path) {
  RunState& state = run.state;
  state.YappDriveIndex = 0;
  // On the Linux FBB the item that holds the directory (a name there may
  // hold a colon, which the search below would take for a drive).
  if (state.LinuxFbb) {
    state.YappDriveIndex = static_cast<uint8_t>(YappItemHolding(state.YappDrives, real_path));
    return;
  }
  for (int j = 1; j <= kYappItemsSearched; ++j) {
    std::string_view item = YappItemView(state.YappDrives, j);
    if (!item.empty() && item.back() == '\\') item.remove_suffix(1);
    if (!item.empty() && real_path.find(item) != std::string_view::npos) {
      state.YappDriveIndex = static_cast<uint8_t>(j);
      break;
    }
  }
}

void ChooseDriveLetter(Run& run, std::string_view real_path, LabelRecord& record) {
  ChooseDriveIndex(run, real_path);
  const RunState& state = run.state;
  if (state.LinuxFbb ? state.YappDriveIndex != 0 : state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8) {
    record.Path[0] = static_cast<uint8_t>('A' + state.YappDriveIndex - 1);
  }
}

// Leap years from year 1 to year (none before 1).
int64_t LeapYearsThrough(int64_t year) { return year < 1 ? 0 : year / 4 - year / 100 + year / 400; }

}  // namespace

uint32_t ClockSeconds(int year, int month, int day, int hour, int minute) {
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The whole years since 1970, counted at once (a label is made for every
  // file without one).
  int64_t days = 0;
  if (year > 1970) days = int64_t{365} * (year - 1970) + LeapYearsThrough(year - 1) - LeapYearsThrough(1969);
  for (int m = 1; m < month && m <= 12; ++m) days += kMonthDays[m - 1] + (m == 2 && IsLeapYear(year) ? 1 : 0);
  days += day - 1;
  return static_cast<uint32_t>(days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60);
}

void MakeNewLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view real_path,
                  std::string_view description, const LabelRecord& base) {
  int32_t records_in_file = -1;  // not known: the file is asked
  MakeNewLabel(run, labels, records_in_file, yapp_name, real_path, description, base);
}

uint32_t MakeNewLabel(Run& run, LabelFile& labels, int32_t& records_in_file, std::string_view yapp_name,
                      std::string_view real_path, std::string_view description, const LabelRecord& base) {
  RunState& state = run.state;
  // A name that does not fit the field with its NUL cannot be stored: a cut
  // one would label some other file. Such a file gets no label.
  const bool fits = yapp_name.size() < kPathFieldSize;
  // A label that will not be written, with no debug log to tell of it,
  // leaves only what the next files see: the drive index and the number
  // counted. No record is made, no time taken.
  if (!state.DebugOn && (state.NewLabelsFlag != "Y" || records_in_file >= kNewLabelLimit || !fits)) {
    ChooseDriveIndex(run, real_path);
    ++state.LastLabelNumber;
    return 0;  // no label made
  }
  WriteDebugLine(run, {"Nieuw label voor ", yapp_name, " maken!"});
  LabelRecord record = base;
  SetLabelText(record, description);
  SetFieldText(record.Path, yapp_name);
  WriteDebugLine(run, {"DataBase.FileName voor ", yapp_name, std::string_view("\0", 1), " vullen!"});
  const LocalTime now = run.machine.dos().Now();
  record.Created = ClockSeconds(now.year, now.month, now.day, now.hour, now.minute);
  WriteDebugLine(run, {"New label created on: ", state.DateText, " at ", state.TimeText});
  ChooseDriveLetter(run, real_path, record);
  CopyIntoField(record.Creator, kOwnCreator);
  ++state.LastLabelNumber;
  const std::string path = FieldText(record.Path, WithoutNul::Empty);
  const bool fits_check = !state.LinuxFbb || !fits || FitsLinuxFbbCheck(run, path);
  if (!fits_check && state.NewLabelsFlag == "Y") {
    WarnAndLog(run, path + ": no label made: with the folder fbbdos gives its drive the path is longer than the " +
                        "Linux FBB's start-up check can hold (" + std::to_string(kLinuxFbbCheckBuffer - 1) +
                        " characters)");
  }
  // The Linux FBB numbers a label by its message counter, which only it
  // may advance: the program's own labels there carry 0, a number the
  // counter never gives (its first is 1).
  record.Number = state.LinuxFbb ? kLinuxFbbOwnLabelNumber : state.LastLabelNumber;

  if (state.NewLabelsFlag != "Y") return record.Created;
  // A file only grows, so a count that has reached the limit is the
  // answer; below it, the file itself says how many records it holds now
  // (another program may have appended one since the count was taken).
  if (records_in_file >= kNewLabelLimit || !fits || !fits_check) return record.Created;
  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  records_in_file = count;
  if (count >= kNewLabelLimit) return record.Created;
  records_in_file = count + 1;  // the label written below; a failed write ends the run
  WriteDebugLine(run, {"Writing new label for ", yapp_name, std::string_view("\0", 1)});
  // At the end the file has now, which is not always record count: FBB
  // may append a label between the count and the write. The number stays
  // LastLabelNumber's; the record's place is then one further.
  CheckIo(labels.Append(record));
  ++state.LabelsAdded;
  return record.Created;
}

}  // namespace vorlane
