/*
 * Turns the files that the list marked as new into one bulletin and appends it to FBB's import
 * file, then records what was posted. PostNewFilesBulletin reads the last stamp, lets NotYetPosted
 * drop what that stamp covers, posts the rest, and writes the new stamp last.
 * CheckNewFilesBulletin takes the same settings, path and stamp but just says what a run would do.
 * Both report trouble through Warn and return normally.
 */
#include "driver/new_files_post.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "driver/sysop_report.h"
#include "filelist/new_files_bulletin.h"
#include "platform/import_file.h"
#include "platform/cp437.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr const char* kStampName = "new-files-bulletin";

std::string NoPlaceWarning(const RunState& state) {
  return state.LinuxFbb ? "NewFilesBulletin: fbb.conf names no import file: no bulletin posted"
                        : "NewFilesBulletin: no MailIn (FBB's MAIL.IN, such as C:\\FBB\\MAIL.IN) is set, or it is "
                          "on no drive: no bulletin posted";
}

// The hidden place of the label folder, on the host.
std::string HiddenPlace(Run& run) {
  // The loop below cuts trailing slashes so that the join adds just one: "/bbs/labels/" becomes
  // "/bbs/labels". A lone "/" is kept.
  std::string folder = run.machine.dos().HostPathOf(run.state.UserDirPath);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/" + std::string(kHiddenPlace);
}

// A stamp that cannot be opened counts as no stamp, which is the state before the first bulletin.
std::optional<BulletinStamp> ReadStamp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseBulletinStamp(text.str());
}

// Written whole beside it and renamed over it: a stamp is never half one.
std::string WriteStamp(const std::string& place, const BulletinStamp& stamp) {
  // The folder may be there already, so EEXIST is no failure. The result is the reason for a
  // failure in words, or empty when the stamp stands.
  if (mkdir(place.c_str(), 0777) != 0 && errno != EEXIST) return std::strerror(errno);
  const std::string path = place + "/" + kStampName;
  const std::string temporary = path + ".new";
  const std::string text = BulletinStampText(stamp);
  // O_TRUNC clears what an interrupted run may have left under the temporary name, and O_NOFOLLOW
  // makes the open fail when that name is a symbolic link.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  // A short write counts as a failure. The fsync comes before the rename, so the stamp's name does
  // not pass to a file whose bytes are not yet on disk.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  // Kept now because close may change errno.
  const int error = errno;
  close(fd);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    // If the write failed, rename was not tried and the saved error counts; otherwise errno is the
    // one rename set. The text is made before unlink, which may change errno too.
    const std::string reason = std::strerror(written ? errno : error);
    unlink(temporary.c_str());
    return reason;
  }
  return {};
}

}  // namespace

void CheckNewFilesBulletin(Run& run, const std::function<void(const std::string&)>& say) {
  const RunState& state = run.state;
  if (state.Setting.NewFilesBulletin.empty()) return;
  const std::string path = SysopReportPath(run);
  if (path.empty()) {
    Warn(run, NoPlaceWarning(state));
    return;
  }
  // Read just to choose the wording of the line below; the files themselves are not compared here.
  const std::optional<BulletinStamp> last = ReadStamp(HiddenPlace(run) + "/" + kStampName);
  say("New-files bulletin: to " + state.Setting.NewFilesBulletin + " through " + path + ", with the files of the " +
      "last " + std::to_string(state.Setting.NewFilesDays) + " days " +
      (last ? "not posted before" : "(no bulletin posted yet)") + "; none when no file is new");
}

void PostNewFilesBulletin(Run& run) {
  RunState& state = run.state;
  if (state.Setting.NewFilesBulletin.empty()) return;
  const std::string place = HiddenPlace(run);
  const std::optional<BulletinStamp> last = ReadStamp(place + "/" + kStampName);
  const std::vector<NewFile> fresh = NotYetPosted(state.NewFiles, last);
  // This comes before the path is looked up, so a run without new files gives no warning about a
  // missing import file, while the check above does.
  if (fresh.empty()) return;
  const std::string path = SysopReportPath(run);
  if (path.empty()) {
    Warn(run, NoPlaceWarning(state));
    return;
  }
  const BulletinHead head{state.Setting.NewFilesBulletin, state.BbsCall, state.DateText};
  // The DOS FBB reads text with CR LF, as its own files have it.
  const ImportResult posted = AppendToImportFile(
      path, NewFilesBulletinText(head, fresh, state.LinuxFbb ? "\n" : "\r\n"), run.machine.import_lock_wait_ms());
  if (posted.outcome != ImportOutcome::Posted) {
    Warn(run,
         "NewFilesBulletin: " + HostTextToDos(path) + ": " + HostTextToDos(posted.reason) + ": no bulletin posted");
    return;
  }
  // A posted bulletin can still carry a reason. It is passed on as a warning, and the stamp is
  // written all the same.
  if (!posted.reason.empty())
    Warn(run, "NewFilesBulletin: " + HostTextToDos(path) + ": " + HostTextToDos(posted.reason));
  // Reached only once the bulletin is in the import file. A failure here can make files appear
  // twice; stamping before posting could lose them from the bulletin altogether.
  if (const std::string failed = WriteStamp(place, StampAfter(fresh, last)); !failed.empty()) {
    Warn(run, "NewFilesBulletin: " + HostTextToDos(place) + ": " + HostTextToDos(failed) +
                  ": the next bulletin may name these files again");
  }
}

}  // namespace vorlane
