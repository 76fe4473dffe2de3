// FBB appends to YAPPLBL.DAT while the listing pass appends its new labels:
// each goes to the end of the file as it is at that moment, so neither
// writes over the other. And an upload still under way at night: the
// run labels it with its placeholder, FBB appends the uploader's label when
// the upload ends, and the next night keeps the uploader's and lists it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "labels/label_record.h"
#include "support/installation.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;

constexpr size_t kRecord = kLabelRecordSize;

// A label as FBB writes one for an uploader: the uploader's call as its
// Creator, a stamp with seconds.
std::string FbbLabel(const std::string& path, const std::string& text, int32_t number, uint32_t created) {
  return testing::LabelFileBytes({{path, text, number, created, std::string("PA3XYZ \0", 8)}});
}

// FBB at work during a run: once the run has put its sorted file in place
// (a rename into the label folder), it appends one whole record to it each
// millisecond, with O_APPEND as a program that shares the file does, until
// it is told to stop. It paces a load; it waits for nothing but the rename
// and the stop.
class FbbWriter {
 public:
  FbbWriter(const std::string& folder, int night) : folder_(folder), night_(night) {
    inotify_ = inotify_init1(IN_CLOEXEC);
    stop_ = eventfd(0, EFD_CLOEXEC);
    watch_ok_ = inotify_add_watch(inotify_, folder.c_str(), IN_MOVED_TO) >= 0;
    thread_ = std::thread([this] { Work(); });
  }
  ~FbbWriter() {
    Stop();
    close(inotify_);
    close(stop_);
  }
  void Stop() {
    if (!thread_.joinable()) return;
    const uint64_t one = 1;
    EXPECT_EQ(write(stop_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    thread_.join();
  }
  bool watching() const { return watch_ok_; }
  // Every record appended whole, in order.
  const std::vector<std::string>& written() const { return written_; }

 private:
  bool WaitForTheRename() {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
    alignas(inotify_event) char buffer[4096];
    while (poll(fds, 2, -1) > 0) {
      if ((fds[1].revents & POLLIN) != 0) return false;
      const ssize_t got = read(inotify_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string(event->name) == "YAPPLBL.DAT") return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

  void Work() {
    if (!watch_ok_ || !WaitForTheRename()) return;
    const int fd = open((folder_ + "/YAPPLBL.DAT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    pollfd stop = {stop_, POLLIN, 0};
    for (int n = 1; poll(&stop, 1, 1) == 0; ++n) {
      char path[48];
      std::snprintf(path, sizeof path, "A:\\UPLOADS\\N%02dU%04d.ZIP", night_, n);
      const std::string record = FbbLabel(path, "Uploaded by PA3XYZ", 90000 + n, 868961717);
      if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) break;
      written_.push_back(record);
    }
    close(fd);
  }

  std::string folder_;
  int night_;
  int inotify_ = -1;
  int stop_ = -1;
  bool watch_ok_ = false;
  std::vector<std::string> written_;
  std::thread thread_;
};

TEST(FbbAppendsEndToEnd, NoRecordOfFbbOrOfTheRunIsLostWhileBothAppend) {
  constexpr int kNewLabels = 3000;
  constexpr int kNights = 10;
  Installation bbs;
  bbs.InitSrv("PI8ABC", "C:\\FBB\\SYSTEM\\", "C:\\YAPP\\,", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description available", "Y");
  bbs.Folder("c/FBB/SYSTEM");
  const std::vector<LabelSpec> labelled = {{"A:\\GAMES", "Games"},
                                           {"A:\\GAMES\\CHESS.ZIP", "Chess"},
                                           {"A:\\GAMES\\GO.ZIP", "Go"},
                                           {"A:\\GAMES\\TETRIS.ZIP", "Tetris"}};
  for (const char* name : {"CHESS.ZIP", "GO.ZIP", "TETRIS.ZIP"})
    bbs.dir().WriteFile(std::string("c/YAPP/GAMES/") + name, "x");
  for (int i = 0; i < kNewLabels; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "c/YAPP/NEW/F%04d.TXT", i);
    bbs.dir().WriteFile(name, "text");
  }

  size_t fbb_records = 0;
  for (int night = 1; night <= kNights; ++night) {
    bbs.Labels("c/FBB/SYSTEM", labelled);  // each night the same labels, none for the new files
    FbbWriter fbb(bbs.Host("c/FBB/SYSTEM"), night);
    ASSERT_TRUE(fbb.watching());
    const auto result = bbs.Run();
    fbb.Stop();
    ASSERT_EQ(result.exit_code, 0) << result.err;

    const std::string dat = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
    ASSERT_EQ(dat.size() % kRecord, 0u) << "night " << night << ": a torn record";
    std::map<std::string, int> records;  // each whole record at its place, and how often
    std::map<std::string, int> paths;
    for (size_t at = 0; at < dat.size(); at += kRecord) {
      const std::string record = dat.substr(at, kRecord);
      ++records[record];
      ++paths[record.substr(0, record.find('\0'))];
    }
    for (const std::string& record : fbb.written()) {
      EXPECT_EQ(records[record], 1) << "night " << night << ": FBB's " << record.substr(0, record.find('\0'));
    }
    for (int i = 0; i < kNewLabels; ++i) {
      char path[32];
      std::snprintf(path, sizeof path, "A:\\NEW\\F%04d.TXT", i);
      EXPECT_EQ(paths[path], 1) << "night " << night << ": the run's new label of " << path;
    }
    // Nothing else: the labels read, the list's own new label, and no
    // record made of parts of others.
    for (const auto& [path, times] : paths) {
      const bool known = path.starts_with("A:\\NEW\\F") || path.starts_with("A:\\UPLOADS\\") ||
                         path.starts_with("A:\\GAMES") || path == "A:\\ALLFILES.TXT";
      EXPECT_TRUE(known && times == 1) << "night " << night << ": " << path << " " << times << " times";
    }
    fbb_records += fbb.written().size();
  }
  // FBB wrote while the runs did (most of a run is its listing pass).
  EXPECT_GT(fbb_records, 0u);
}

// The sample's BBS in an installation of its own.
struct Sample {
  Sample() {
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", bbs.dir().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<LabelSpec> Labels() const { return testing::LabelsOf(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT")); }
  Installation bbs;
};

TEST(FbbAppendsEndToEnd, AnUploadUnderWayAtNightGetsTheUploadersLabelTheNextNight) {
  const std::string kUploader = "Rogue 1.3, the dungeon game for DOS";
  Sample sample;
  Installation& bbs = sample.bbs;
  // Night 1: the upload has come halfway; FBB has not labelled it yet.
  bbs.File("c/YAPP/GAMES/ROGUE.7Z", "7z\xBC\xAF\x27\x1C half of it");
  ASSERT_EQ(bbs.Run().exit_code, 0);
  const auto labels = sample.Labels();
  const auto placeholder = std::find_if(labels.begin(), labels.end(),
                                        [](const LabelSpec& label) { return label.path.ends_with("\\ROGUE.7Z"); });
  ASSERT_NE(placeholder, labels.end());
  EXPECT_EQ(placeholder->text, "No description available");
  EXPECT_NE(bbs.dir().ReadFile("c/YAPP/ALLFILES.TXT").find("No description available"), std::string::npos);

  // The upload ends: FBB appends the uploader's label for the same path.
  const std::string path = placeholder->path;
  bbs.File("c/YAPP/GAMES/ROGUE.7Z", "7z\xBC\xAF\x27\x1C the whole of it, every byte");
  const int fd = open(bbs.Host("c/FBB/SYSTEM/YAPPLBL.DAT").c_str(), O_WRONLY | O_APPEND);
  const std::string uploaders = FbbLabel(path, kUploader, static_cast<int32_t>(labels.size() + 1), 868999997);
  ASSERT_EQ(write(fd, uploaders.data(), uploaders.size()), static_cast<ssize_t>(uploaders.size()));
  close(fd);

  // --check says what the next night drops and why.
  const auto check = bbs.Run({"--check"});
  ASSERT_EQ(check.exit_code, 0) << check.err;
  EXPECT_NE(check.out.find("    " + path +
                           " = C:\\YAPP\\GAMES\\ROGUE.7Z: this program's own label, unchanged: a "
                           "person's label of the same path is kept\n"),
            std::string::npos)
      << check.out;

  // Night 2 keeps the uploader's label, lists its text, and says in the
  // debug log which label it dropped.
  ASSERT_EQ(bbs.Run({"DEBUG"}).exit_code, 0);
  std::vector<LabelSpec> kept;
  for (const LabelSpec& label : sample.Labels()) {
    if (label.path == path) kept.push_back(label);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].text, kUploader);
  const std::string list = bbs.dir().ReadFile("c/YAPP/ALLFILES.TXT");
  const size_t line = list.find("ROGUE.7Z");
  ASSERT_NE(line, std::string::npos);
  EXPECT_NE(list.substr(line, list.find('\n', line) - line).find(kUploader), std::string::npos) << list;
  EXPECT_NE(
      bbs.dir().ReadFile("VORLANE.LOG").find("Own label of " + path + " dropped: a person's label of it is kept\r\n"),
      std::string::npos);
}

}  // namespace
}  // namespace vorlane
