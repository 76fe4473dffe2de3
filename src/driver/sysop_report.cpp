/*
 * Builds a message about the finished run from the counters, warnings and dropped labels in
 * RunState, and appends it to FBB's import file. SysopReportPath finds that file for both kinds of
 * installation and also serves the new-files bulletin. PostSysopReport composes the message before
 * it tries to post, so a warning about the posting itself is not in the report. CheckSysopReport
 * looks up the same path and lock without posting anything.
 */
#include "driver/sysop_report.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/import_file.h"
#include "platform/cp437.h"
#include "run/import_message.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

// Only exactly 1 takes the singular: "0 files", "1 file", "2 files".
std::string Count(int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Day first, with leading zeros: 5 March 1997 at 4:07 gives "05-03-1997 04:07".
std::string Stamp(const LocalTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d", now.day, now.month, now.year, now.hour, now.minute);
  return text;
}

}  // namespace

// On Linux FBB the path in the run state is used as it stands; the classic setting is a DOS path
// and has to be mapped to the host. Callers take an empty result as "no place to post" and warn.
std::string SysopReportPath(Run& run) {
  const RunState& state = run.state;
  if (state.LinuxFbb) return state.MailIn;
  if (state.Setting.MailIn.empty()) return {};
  return run.machine.dos().HostPathOf(state.Setting.MailIn);
}

namespace {

std::string NoPlaceWarning(const RunState& state) {
  return state.LinuxFbb ? "SysopReport: fbb.conf names no import file: no report posted"
                        : "SysopReport: no MailIn (FBB's MAIL.IN, such as C:\\FBB\\MAIL.IN) is set, or it is on no "
                          "drive: no report posted";
}

}  // namespace

std::string SysopReportMessage(const Run& run, int code, const std::string& reason) {
  const RunState& state = run.state;
  // Labels added in this run are not part of "kept". With 120 read, 5 dropped and 3 added, the
  // title says "labels 115 kept -5 +3".
  const int64_t kept = state.LabelsRead - state.DeletedCount;
  const size_t warnings = state.Warnings.size();
  // A failed run is told by its title alone, so the sysop sees it in the message list without
  // opening the message.
  std::string title = code == 0 ? "Vorlane: " : "Vorlane FAILED (exit " + std::to_string(code) + "): ";
  title += Count(state.FilesListed, "file", "files") + ", labels " + std::to_string(kept) + " kept -" +
           std::to_string(state.DeletedCount) + " +" + std::to_string(state.LabelsAdded) + ", " +
           Count(static_cast<int64_t>(warnings), "warning", "warnings");
  ImportMessage message("SP " + state.SysopCall, title);
  // The sentence ends in a colon after a failure because the reason follows on the next line, and
  // in a full stop when the code is 0.
  message.Line("Vorlane ran on " + Stamp(run.machine.dos().Now()) + " and ended with exit code " +
               std::to_string(code) + (code == 0 ? "." : ":"));
  if (!reason.empty()) message.Line("  " + reason, 4);
  message.Line("");
  message.Line("Labels: " + std::to_string(state.LabelsRead) + " read, " + std::to_string(kept) + " kept, " +
               std::to_string(state.DeletedCount) + " dropped, " + std::to_string(state.LabelsAdded) + " added.");
  message.Line("List: " + state.ListPath + ", " + Count(state.FilesListed, "file", "files") + " in " +
               Count(state.DirsListed, "directory", "directories") + ", " + std::to_string(state.ListBytes) +
               " bytes.");
  if (warnings > 0) {
    message.Line("");
    message.Line("Warnings:");
    for (const std::string& warning : state.Warnings) message.Line("- " + warning, 2);
  }
  if (!state.DroppedLabels.empty()) {
    message.Line("");
    message.Line("Labels dropped:");
    for (const std::string& dropped : state.DroppedLabels) message.Line("- " + dropped, 2);
    // DroppedLabels may hold fewer entries than were dropped, and the rest is given as a number:
    // 130 dropped with 100 listed adds "and 30 more."
    if (state.DeletedCount > state.DroppedLabels.size()) {
      message.Line("  and " + std::to_string(state.DeletedCount - state.DroppedLabels.size()) + " more.");
    }
  }
  // The DOS FBB reads text with CR LF, as its own files have it.
  return message.Text(state.LinuxFbb ? "\n" : "\r\n");
}

void CheckSysopReport(Run& run, const std::function<void(const std::string&)>& say) {
  if (!run.state.Setting.SysopReport) return;
  const std::string path = SysopReportPath(run);
  if (path.empty()) {
    Warn(run, NoPlaceWarning(run.state));
    return;
  }
  struct stat st;
  // lstat does not follow links, so a lock that is a dangling symbolic link also counts as held.
  // The lock is looked at and not taken, so its state may differ by the time of a run.
  const bool held = lstat(ImportLockPath(path).c_str(), &st) == 0;
  say("Sysop's report: posted to " + path +
      (held ? " (its lock is held now: a run waits 10 s for it)" : " (its lock is free)"));
}

void PostSysopReport(Run& run, int code, const std::string& reason) {
  const RunState& state = run.state;
  if (!state.Setting.SysopReport) return;
  const std::string path = SysopReportPath(run);
  if (path.empty()) {
    Warn(run, NoPlaceWarning(state));
    return;
  }
  // The wait for the lock is bounded by the machine's setting, so a lock left behind cannot hold
  // up the end of the run for good.
  const ImportResult posted =
      AppendToImportFile(path, SysopReportMessage(run, code, reason), run.machine.import_lock_wait_ms());
  if (posted.outcome != ImportOutcome::Posted) {
    Warn(run, "SysopReport: " + HostTextToDos(path) + ": " + HostTextToDos(posted.reason) + ": no report posted");
  } else if (!posted.reason.empty()) {
    // Here the report was posted, but the import had something to add, which becomes a warning
    // without "no report posted".
    Warn(run, "SysopReport: " + HostTextToDos(path) + ": " + HostTextToDos(posted.reason));
  }
}

}  // namespace vorlane
