#include "driver/check.h"

#include <algorithm>
#include <string>
#include <utility>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "config/setting_text.h"
#include "console/screen.h"
#include "console/windows.h"
#include "driver/check_labels.h"
#include "driver/check_lines.h"
#include "driver/new_files_post.h"
#include "driver/sysop_report.h"
#include "driver/driver.h"
#include "driver/installation_lock.h"
#include "driver/linux_fbb_mode.h"
#include "describe/libarchive_library.h"
#include "filelist/better_description.h"
#include "filelist/extra_lists.h"
#include "filelist/file_list.h"
#include "filelist/list_writer.h"
#include "filelist/yapp_letter.h"
#include "labels/dir_exists.h"
#include "labels/dir_table_completion.h"
#include "labels/missing_drives.h"
#include "labels/yapp_path.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "run/debug_log.h"
#include "run/host_text.h"
#include "run/run.h"
#include "run/run_log.h"

namespace vorlane {
namespace {

// FBB's letters for the YAPP directories: A to H, in the list's order.
constexpr int kLetteredItems = 8;

void SayConfiguration(Run& run, size_t& warnings_shown) {
  const RunState& state = run.state;
  SayLine(run, "VORLANE.CFG: " + DosAndHost(run, state.FbbDir + "VORLANE.CFG"));
  SayLine(run, "  list: " + DosAndHost(run, state.ListPath));
  SayLine(run, "  footer: " + DosAndHost(run, state.FooterPath));
  SayLine(run, "  default description: " + DosTextForHost(state.DefaultDescription));
  SayLine(run, "  new labels: " + std::string(state.NewLabelsFlag == "Y" ? "Y (written)" : "N (none written)"));
  SayLine(run, "Settings:");
  const std::span<const SettingRow> rows = SettingRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int line = i < state.SettingLines.size() ? state.SettingLines[i] : 0;
    SayLine(run, "  " + std::string(rows[i].name) + " = " + DosTextForHost(SettingValueText(rows[i], state.Setting)) +
                     (line == 0 ? " (default)" : " (line " + std::to_string(line) + ")"));
  }
  // A run of these settings would load libarchive at its first archive:
  // whether it can, the check finds out the same way.
  if (std::string why; SettingsNeedLibArchive(state.Setting) && LoadLibArchive(why) == nullptr) {
    SayLine(run, "  " + LibArchiveMissingText(why));
  }
  SayNewWarnings(run, warnings_shown);
}

// The items of YappDrives, each ending in its comma: as many as commas.
int YappItemCount(const std::string& yapp_drives) {
  return static_cast<int>(std::count(yapp_drives.begin(), yapp_drives.end(), ','));
}

void SayInitSrv(Run& run) {
  const RunState& state = run.state;
  SayLine(run, "INIT.SRV: " + DosAndHost(run, state.FbbDir + "INIT.SRV"));
  SayLine(run, "  BBS: " + DosTextForHost(state.BbsCall));
  SayLine(run, "  sysop: " + DosTextForHost(state.SysopCall));
  SayLine(run, "  label folder: " + DosAndHost(run, state.UserDirPath));
  SayLine(run, "YAPP drives:");
  const int items = YappItemCount(state.YappDrives);
  for (int j = 1; j <= items; ++j) {
    const std::string item = YappItem(state.YappDrives, j);
    const std::string letter = j <= kLetteredItems ? std::string(1, static_cast<char>('A' + j - 1)) + ":" : "-:";
    if (item.empty()) {
      SayLine(run, "  " + letter + " (empty)");
    } else if (DirExists(run, item)) {
      SayLine(run, "  " + letter + " " + DosAndHost(run, item));
    } else {
      // "drive D: (...) is not there" names no item; "D:\PUB\ (...) is not there" does.
      const std::string missing = MissingDriveText(run, item);
      SayLine(run, "  " + letter + " " + DosTextForHost(missing.starts_with(item) ? missing : item + ": " + missing) +
                       ": its labels are kept");
    }
  }
}

// Where a value of fbb.conf came from: " (callsign, line 17)".
std::string FbbConfSource(const RunState& state, std::string_view key) {
  for (const auto& [name, line] : state.FbbConfLines) {
    if (name == key) return " (" + name + (line == 0 ? ": no line)" : ", line " + std::to_string(line) + ")");
  }
  return {};
}

// The Linux FBB's values in place of INIT.SRV's, each with its line, and its
// drives A to H with the folders fbbdos gives them.
void SayFbbConf(Run& run) {
  const RunState& state = run.state;
  SayLine(run, "fbb.conf: " + HostPathForHost(state.FbbConfPath));
  SayLine(run, "  BBS: " + DosTextForHost(state.BbsCall) + FbbConfSource(state, "callsign"));
  SayLine(run, "  sysop: " + DosTextForHost(state.SysopCall) + FbbConfSource(state, "sysop"));
  SayLine(run, "  label folder: " + DosAndHost(run, state.UserDirPath) + FbbConfSource(state, "data"));
  for (const std::string& root : state.ListRoots) {
    SayLine(run, "  YAPP folder: " + DosAndHost(run, root) + FbbConfSource(state, "yapp"));
  }
  SayLine(run, "  import: " + (state.MailIn.empty() ? std::string("none") : HostPathForHost(state.MailIn)) +
                   FbbConfSource(state, "import"));
  SayLine(run, "Drives" + FbbConfSource(state, "fbbdos") + ":");
  for (int j = 1; j <= kLetteredItems; ++j) {
    const std::string drive = std::string(1, static_cast<char>('A' + j - 1)) + ":";
    const std::string folder = run.machine.dos().DriveFolderText(static_cast<uint8_t>(j));
    if (folder.empty()) {
      SayLine(run, "  " + drive + " * (none)");
    } else if (DirExists(run, drive + "\\")) {
      SayLine(run, "  " + drive + " " + DosAndHost(run, drive + "\\"));
    } else {
      SayLine(run, "  " + drive + " " + DosTextForHost(MissingDriveText(run, drive + "\\")) + ": its labels are kept");
    }
  }
}

// Asked, not taken: a check holds nothing that could stop a run.
void CheckLock(Run& run) {
  FolderLock outcome = FolderLock::Taken;
  const DosError error = run.machine.dos().ProbeFolderLock(run.state.UserDirPath, outcome);
  if (error == DosError::PathNotFound || error == DosError::InvalidDrive) return;  // the labels' look says it
  if (error != DosError::None) {
    SayLine(run, "Lock: cannot be asked (error " + std::to_string(ErrorNumber(error)) + "): a run goes on without it");
    return;
  }
  if (outcome == FolderLock::HeldElsewhere) EndLockHeldElsewhere(run);
  SayLine(run, "Lock: free (no run at work on this installation)");
}

// The table as the listing pass walks it, each directory under the FBB
// path its block in the list shows.
void SayDirectories(Run& run) {
  RunState& state = run.state;
  SayLine(run, "Directories to list: " + std::to_string(state.DirCount));
  for (int k = 1; k <= state.DirCount; ++k) {
    const DirTableEntry& entry = state.DirTable[static_cast<size_t>(k)];
    std::string fbb_path = entry.YappPath;
    const char letter = MapYappLetter(run, entry.RealPath, fbb_path.empty() ? '\0' : fbb_path[0]);
    if (!fbb_path.empty()) fbb_path[0] = letter;
    SayLine(run, "  " + DosTextForHost(fbb_path) + "  " + DosAndHost(run, entry.RealPath) + "  " +
                     DosTextForHost(entry.DirLabel));
  }
}

// The list and the lists beside it, as the listing pass would create them.
void CheckList(Run& run) {
  Dos& dos = run.machine.dos();
  const RunState& state = run.state;
  EndIfListReachesKeptFile(run);
  if (const DosError error = dos.CheckWritable(state.ListPath, WritableAs::Replaced); error != DosError::None) {
    ListNotCreated(run, error);
  }
  SayLine(run, "List: " + DosAndHost(run, state.ListPath) + ": can be written");
  CheckExtraLists(run);
}

// The footer, as the end of the list would meet it.
void CheckFooter(Run& run) {
  const RunState& state = run.state;
  TextFile footer(run.machine.dos());
  const DosError opened = footer.OpenRead(state.FooterPath);
  IgnoreDosError(footer.Close());  // only read from: nothing to lose
  SayLine(run, "Footer: " + DosAndHost(run, state.FooterPath) +
                   (opened == DosError::None ? ": copied into the list"
                                             : ": cannot be read: the list gets the standard footer"));
  if (opened != DosError::None) WarnFooterUnreadable(run, opened);
}

// The files the listing pass would describe, and the new labels it would
// make of them (each named with --verbose).
void SayNewLabels(Run& run, const LabelSet& kept) {
  const std::vector<std::string> files = FilesWithoutLabel(run, kept);
  const bool labelled = run.state.NewLabelsFlag == "Y";
  SayLine(run, "New labels: " + std::to_string(labelled ? files.size() : 0) + " (" + std::to_string(files.size()) +
                   (files.size() == 1 ? " file" : " files") + " without a label" +
                   (labelled ? ")" : ", described in the list only: new labels N)"));
  if (!run.state.Verbose) return;
  for (const std::string& file : files) SayLine(run, "  " + DosTextForHost(file));
}

// Where a debug run's log would go (a check writes none).
void SayDebugLogPlace(Run& run) {
  const std::string none = std::exchange(run.state.DebugLog, DebugLogPath(run));
  const std::string host = DebugLogHostPath(run);
  SayLine(run, "Debug log (with DEBUG): " + (host.empty() ? std::string("nowhere") : HostPathForHost(host)));
  run.state.DebugLog = none;
}

}  // namespace

void PrepareCheckMachine(MachineOptions& options) {
  options.display = DisplayKind::None;
  options.screenshot_folder.clear();
  options.in_fd = -1;
}

void RunCheck(Run& run, const LinuxFbbMode* linux_fbb) {
  size_t warnings_shown = 0;
  ReadFbbFolder(run, linux_fbb);
  EnableBlink(run);
  AllocWindowStore(run);
  run.state.DirCount = 0;
  ReadOwnConfig(run);
  SayConfiguration(run, warnings_shown);
  ReadFbbValues(run, linux_fbb);
  if (linux_fbb != nullptr) {
    SayFbbConf(run);
  } else {
    SayInitSrv(run);
  }
  CheckLock(run);
  const std::optional<LabelSet> kept = CheckLabels(run);
  if (linux_fbb != nullptr) {
    const size_t size = run.state.LabelRecordSize;
    SayLine(run,
            "  record size: " + std::to_string(size) + " bytes" +
                (size == 160 ? " (as the 32-bit Linux FBB writes them)" : " (as the 64-bit Linux FBB writes them)"));
  }
  SayNewWarnings(run, warnings_shown);
  AddRootEntries(run);
  AddUnlabeledEntries(run);
  SayDirectories(run);
  CheckList(run);
  if (kept) SayNewLabels(run, *kept);
  CheckFooter(run);
  CheckSysopReport(run, [&run](const std::string& line) { SayLine(run, line); });
  CheckNewFilesBulletin(run, [&run](const std::string& line) { SayLine(run, line); });
  const bool run_log_written = CheckRunLog(run, [&run](const std::string& line) { SayLine(run, line); });
  SayDebugLogPlace(run);
  SayNewWarnings(run, warnings_shown);
  const size_t warnings = run.state.Warnings.size() + (run_log_written ? 0 : 1);
  SayLine(run, warnings == 0 ? "A run would work."
                             : "A run would work, with " + std::to_string(warnings) +
                                   (warnings == 1 ? " warning." : " warnings."));
  EndRun(0);
}

}  // namespace vorlane
