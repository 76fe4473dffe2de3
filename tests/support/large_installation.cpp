#include "support/large_installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>

#include "describe/archive_builders.h"
#include "support/installation.h"

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFoldersPerDrive = 60;     // one level below each root; the last 4 unlabelled
constexpr int kUnlabelledPerDrive = 4;   //
constexpr int kSecondLevelPerDrive = 4;  // DISK1 below the first ones, labelled
constexpr int kGoneFiles = 300, kTwice = 50, kGoneFolders = 30, kRoots = 10, kClimbing = 10;
static_assert(kGoneFiles + kTwice + kGoneFolders + kRoots + kClimbing == LargeInstallation::kStaleLabels);

constexpr std::array<const char*, 8> kTopics = {"UTIL", "GAMES", "HAM", "PACKET", "SAT", "DOCS", "MODEM", "NEWS"};
constexpr std::array<const char*, 6> kPlain = {"TXT", "DOC", "EXE", "BAS", "DAT", "XYZ"};
constexpr std::array<const char*, 5> kInside = {"README.1ST", "PROGRAM.EXE", "FILE_ID.DIZ", "DATA.DAT", "HELP.HLP"};

struct Folder {
  std::string host;  // relative to the root
  std::string yapp;  // "A:\UTIL00", "A:" for a root
  bool labelled;
};

// A file with these bytes, as long as size (the rest a hole), dated when.
void PutFile(const std::string& path, const std::string& bytes, off_t size, time_t when) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) size = 0;
  if (size > static_cast<off_t>(bytes.size()) && ftruncate(fd, size) != 0) size = 0;
  const timespec times[2] = {{when, 0}, {when, 0}};
  futimens(fd, times);
  close(fd);
}

std::vector<Member> Members(std::mt19937& rng) {
  std::vector<Member> members;
  const int count = 2 + static_cast<int>(rng() % 6);
  for (int m = 0; m < count; ++m) {
    members.push_back({kInside[rng() % kInside.size()], std::string(20 + rng() % 200, 'x')});
  }
  return members;
}

// The bytes of the f-th file and its extension: every 9th an archive of one
// of three kinds, every 25th a GIF picture, the rest nothing (a size only).
std::pair<std::string, std::string> Contents(int f, std::mt19937& rng) {
  if (f % 25 == 3) {
    std::string gif = "GIF89a";
    PutWord(gif, 640);
    PutWord(gif, 480);
    PutByte(gif, 0xF7);
    PutByte(gif, 0);
    PutByte(gif, 0);
    return {gif + std::string(768, '\0') + ";", "GIF"};
  }
  if (f % 9 != 0) return {"", kPlain[rng() % kPlain.size()]};
  switch (f / 9 % 3) {
    case 0:
      return {BuildZip(Members(rng)), "ZIP"};
    case 1:
      return {BuildLzh(Members(rng), 1), "LZH"};
    default:
      return {BuildClassicArj(Members(rng)), "ARJ"};
  }
}

}  // namespace

LargeInstallation::LargeInstallation(std::string root, int files) : root_(std::move(root)) {
  fs::create_directories(Host("c/FBB/SYSTEM"));
  PutFile(Host("c/FBB/INIT.SRV"),
          "# FBB 7.00\r\nPI8BIG\r\n1\r\nPI8BIG-1\r\nPI8BIG.#ZH.NLD.EU\r\nC:\\FBB\\SYSTEM\r\nC:\\FBB\\MAIL\r\n"
          "C:\\FBB\\BINMAIL\r\nC:\\YAPP\\,D:\\PUB\\\r\nC:\\FBB\\DOCS\r\nC:\\FBB\\LANG\r\n50\r\nPA3BIG\r\n",
          0, 867000000);
  PutFile(Host("c/FBB/VORLANE.CFG"),
          "# Vorlane\r\nC:\\YAPP\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description available\r\nY\r\n", 0,
          867000000);
  PutFile(Host("c/FBB/FOOTER.TXT"), "73 de PA3BIG\r\n", 0, 867000000);

  std::mt19937 rng(1997);
  std::vector<Folder> folders;
  for (const auto& [letter, drive] : {std::pair{'A', "c/YAPP"}, std::pair{'B', "d/PUB"}}) {
    const std::string root_yapp = std::string(1, letter) + ":";
    folders.push_back({drive, root_yapp, false});
    for (int i = 0; i < kFoldersPerDrive; ++i) {
      const std::string name =
          std::string(kTopics[static_cast<size_t>(i) % kTopics.size()]).substr(0, 5) + std::to_string(i);
      folders.push_back(
          {std::string(drive) + "/" + name, root_yapp + "\\" + name, i < kFoldersPerDrive - kUnlabelledPerDrive});
      if (i < kSecondLevelPerDrive) {
        folders.push_back({folders.back().host + "/DISK1", folders.back().yapp + "\\DISK1", true});
      }
    }
  }
  for (const Folder& folder : folders) fs::create_directories(Host(folder.host));

  std::vector<std::pair<std::string, std::string>> labels;  // Path, LabelText
  for (const Folder& folder : folders) {
    if (folder.labelled) labels.emplace_back(folder.yapp, std::string("Area ") + kTopics[rng() % kTopics.size()]);
  }
  const int labelled_folders = static_cast<int>(labels.size());
  const int labelled_files = kLabels - labelled_folders - kStaleLabels;
  std::vector<std::string> file_paths;
  for (int f = 0; f < files; ++f) {
    const Folder& folder = folders[static_cast<size_t>(f) % folders.size()];
    auto [bytes, extension] = Contents(f, rng);
    const std::string name = "F" + std::to_string(f) + "." + extension;
    const off_t size = bytes.empty() ? static_cast<off_t>(100 + rng() % 500000) : 0;
    PutFile(Host(folder.host + "/" + name), bytes, size, 631152000 + static_cast<time_t>(rng() % 1100000000u));
    file_paths.push_back(folder.yapp + "\\" + name);
  }
  // Labels for the first files in a shuffled order; the others get new ones.
  std::vector<std::string> shuffled = file_paths;
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  shuffled.resize(static_cast<size_t>(std::min<int>(labelled_files, files)));
  for (const std::string& path : shuffled) labels.emplace_back(path, "Label of " + path.substr(3, 30));
  for (int i = 0; i < kGoneFiles; ++i) {
    labels.emplace_back(folders[rng() % folders.size()].yapp + "\\GONE" + std::to_string(i) + ".ZIP", "Gone");
  }
  for (int i = 0; i < kTwice; ++i) labels.emplace_back(shuffled[rng() % shuffled.size()], "Twice");
  for (int i = 0; i < kGoneFolders; ++i) labels.emplace_back("B:\\OLD" + std::to_string(i), "Gone folder");
  for (int i = 0; i < kRoots; ++i) labels.emplace_back(i % 2 ? "B:\\" : "A:\\", "Root");
  for (int i = 0; i < kClimbing; ++i) labels.emplace_back("A:\\UTIL0\\..\\X" + std::to_string(i) + ".ZIP", "Out");
  std::shuffle(labels.begin(), labels.end(), rng);
  std::vector<LabelSpec> records;
  for (const auto& [path, text] : labels) records.push_back({path, text});
  labels_ = LabelFileBytes(records);
  Reset();
}

void LargeInstallation::Reset() const {
  fs::remove_all(Host("c/FBB/SYSTEM"));
  fs::create_directories(Host("c/FBB/SYSTEM"));
  PutFile(Host("c/FBB/SYSTEM/YAPPLBL.DAT"), labels_, 0, 867000000);
  for (const auto& entry : fs::directory_iterator(Host("c/YAPP"))) {
    const std::string name = entry.path().filename().string();
    if (name == "ALLFILES.TXT" || name.front() == '.') fs::remove(entry.path());
  }
  fs::remove(Host("VORLANE.LOG"));
}

BinaryRun LargeInstallation::Run(const std::string& binary,
                                 std::vector<std::pair<std::string, std::string>> extra_env) const {
  BinaryRun run;
  run.binary = binary;
  run.env = {{"VORLANE_DRIVE_C", Host("c")}, {"VORLANE_DRIVE_D", Host("d")}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
  for (auto& [name, value] : extra_env) run.env[name] = value;
  run.cwd = root_;
  run.timeout_seconds = 120;
  return run;
}

}  // namespace vorlane::testing
