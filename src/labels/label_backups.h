#pragma once
// The backups of the label file: besides YAPPLBL.OLD, the label file as each
// of the last seven runs that changed it found it, in the hidden place of the
// label folder (".vorlane" in its host folder), which no DOS path reaches and
// no list shows. A backup is named after the moment it was made,
// YAPPLBL-YYYYMMDD-HHMMSS-NN.DAT (local time; NN counts from 01 the backups
// made within one second), so that byte order is the order they were made.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct Run;
struct LocalTime;

inline constexpr int kLabelBackupsKept = 7;

std::string LabelBackupName(const LocalTime& at, int sequence);
// The moment and sequence a backup's name holds ("YAPPLBL-20260301-033000-01"
// gives "20260301-033000" and 1); nullopt for any other name.
struct BackupNameParts {
  std::string moment;
  int sequence = 0;
};
std::optional<BackupNameParts> ParseLabelBackupName(std::string_view name);

// Keeps the label folder's file file_name (the rotation's YAPPLBL.OLD: the
// label file it has just replaced) as the newest backup, a second name of
// it where the file system has links (Dos::SaveHiddenCopy), and removes all
// but the newest kLabelBackupsKept. A backup that cannot be made is a
// warning: the run goes on, YAPPLBL.OLD still keeps the previous labels.
void KeepLabelBackup(Run& run, std::string_view file_name);

}  // namespace vorlane
