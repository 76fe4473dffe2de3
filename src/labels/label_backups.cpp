#include "labels/label_backups.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "labels/label_file.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr std::string_view kPrefix = "YAPPLBL-";
constexpr std::string_view kSuffix = ".DAT";
constexpr int kMostPerSecond = 99;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string LabelBackupName(const LocalTime& at, int sequence) {
  char name[40];
  std::snprintf(name, sizeof name, "YAPPLBL-%04d%02d%02d-%02d%02d%02d-%02d.DAT", at.year % 10000, at.month % 100,
                at.day % 100, at.hour % 100, at.minute % 100, at.second % 100, sequence % 100);
  return name;
}

std::optional<BackupNameParts> ParseLabelBackupName(std::string_view name) {
  // YAPPLBL-YYYYMMDD-HHMMSS-NN.DAT
  constexpr size_t kLength = 8 + 8 + 1 + 6 + 1 + 2 + 4;
  if (name.size() != kLength || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view body = name.substr(kPrefix.size(), 18);  // YYYYMMDD-HHMMSS-NN
  if (body[8] != '-' || body[15] != '-' || !AllDigits(body.substr(0, 8)) || !AllDigits(body.substr(9, 6)) ||
      !AllDigits(body.substr(16, 2))) {
    return std::nullopt;
  }
  return BackupNameParts{std::string(body.substr(0, 15)), (body[16] - '0') * 10 + (body[17] - '0')};
}

void KeepLabelBackup(Run& run, std::string_view file_name) {
  Dos& dos = run.machine.dos();
  const std::string& folder = run.state.UserDirPath;
  std::vector<std::string> names;
  if (DosError error = dos.HiddenNames(folder, names); error != DosError::None) {
    WarnAndLog(run, "the backups of YAPPLBL.DAT cannot be read (error " + std::to_string(ErrorNumber(error)) +
                        "): no backup made");
    return;
  }
  std::vector<std::string> backups;
  for (std::string& name : names) {
    if (ParseLabelBackupName(name)) backups.push_back(std::move(name));
  }

  const LocalTime now = dos.Now();
  const std::string moment = ParseLabelBackupName(LabelBackupName(now, 0))->moment;
  int sequence = 1;
  for (const std::string& name : backups) {
    const auto parts = ParseLabelBackupName(name);
    if (parts->moment == moment) sequence = std::max(sequence, parts->sequence + 1);
  }
  if (sequence > kMostPerSecond) return;  // a hundred backups in one second: the first ones will do
  const std::string name = LabelBackupName(now, sequence);
  if (DosError error = dos.SaveHiddenCopy(LabelFilePath(folder, file_name), name); error != DosError::None) {
    WarnAndLog(run, "the backup " + name + " of YAPPLBL.DAT could not be made (error " +
                        std::to_string(ErrorNumber(error)) + "): the previous labels are in YAPPLBL.OLD only");
    return;
  }
  backups.push_back(name);
  std::sort(backups.begin(), backups.end());
  const size_t surplus = backups.size() > kLabelBackupsKept ? backups.size() - kLabelBackupsKept : 0;
  for (size_t i = 0; i < surplus; ++i) {
    // One left behind is removed by the next run that makes a backup.
    IgnoreDosError(dos.DeleteHidden(folder, backups[i]));
  }
}

}  // namespace vorlane
