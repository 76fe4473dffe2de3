#include "bench_area.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive_builders.h"
#include "labels/label_record.h"

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;
using testing::Member;

constexpr uint32_t kSeed = 14;
// The stale labels of every shape; a shape with fewer labelled files than
// 15000 labels need has more gone files besides.
constexpr int kGoneFiles = 300, kDuplicates = 50, kGoneDirectories = 30, kRootLabels = 10, kClimbing = 10;
constexpr int kBaseStale = kGoneFiles + kDuplicates + kGoneDirectories + kRootLabels + kClimbing;
// The kinds of files of the 20000-file shape; other shapes have as many per
// file.
constexpr int kKindsPerFiles = 20000;

// The archive kinds and how many of each.
enum class Kind { Plain, Gif, Zip, Lzh0, Lzh1, Arj, Arc, Pak, Zoo };
constexpr std::array<std::pair<Kind, int>, 8> kSpecialKinds = {{{Kind::Gif, 500},
                                                                {Kind::Zip, 1200},
                                                                {Kind::Lzh0, 400},
                                                                {Kind::Lzh1, 500},
                                                                {Kind::Arj, 450},
                                                                {Kind::Arc, 200},
                                                                {Kind::Pak, 100},
                                                                {Kind::Zoo, 150}}};

constexpr std::array<std::string_view, 20> kPlainExtensions = {"TXT", "DOC", "EXE", "COM", "BAS", "PAS", "C",
                                                               "H",   "ASM", "BAT", "HLP", "DAT", "NFO", "LST",
                                                               "7PL", "BIN", "HEX", "CFG", "XYZ", "MOD"};
constexpr std::array<std::string_view, 16> kTopics = {"UTIL",   "GAMES",  "HAM",     "PACKET", "TNC",   "SAT",
                                                      "DOCS",   "SOURCE", "DRIVER",  "PICS",   "MODEM", "NEWS",
                                                      "KEPLER", "LOGS",   "CONTEST", "ANTENNA"};
constexpr std::array<std::string_view, 12> kStems = {"PKT", "TNC", "BBS", "QSL", "SAT", "LOG",
                                                     "ANT", "RIG", "DX",  "NET", "GIF", "ZIP"};
constexpr std::array<std::string_view, 10> kDescriptions = {
    "Packet radio terminal program",  "TNC firmware update",  "Satellite tracking data",
    "Contest logging software",       "Antenna design notes", "BBS utilities and tools",
    "Keplerian elements of the week", "DX cluster client",    "QSL card printing program",
    "Network node configuration"};
constexpr std::array<std::string_view, 8> kMemberNames = {"PROGRAM.EXE", "SETUP.EXE",   "DATA.DAT",  "HELP.HLP",
                                                          "CONFIG.CFG",  "LIBRARY.LIB", "ORDER.FRM", "HISTORY.TXT"};
constexpr std::array<std::string_view, 5> kNotableMembers = {"FILE_ID.DIZ", "FILES.BBS", "DESCRIPT.ION", "MANUAL.DOC",
                                                             "README.1ST"};

std::string Pick(std::mt19937& rng, std::span<const std::string_view> from) {
  return std::string(from[rng() % from.size()]);
}

// A GIF picture: header, screen descriptor, global colour table, and an 8x8
// image of colour 0 whose LZW codes each follow a clear code, so the code
// width never grows.
std::string Gif(std::mt19937& rng) {
  static constexpr std::array<std::pair<uint16_t, uint16_t>, 5> kScreens = {
      {{320, 200}, {640, 480}, {800, 600}, {1024, 768}, {640, 350}}};
  const auto [width, height] = kScreens[rng() % kScreens.size()];
  const unsigned colour_bits = 1 + rng() % 8;
  std::string out = rng() % 3 == 0 ? "GIF87a" : "GIF89a";
  testing::PutWord(out, width);
  testing::PutWord(out, height);
  testing::PutByte(out, 0x80 | (colour_bits - 1) << 4 | (colour_bits - 1));
  testing::PutByte(out, 0);  // background
  testing::PutByte(out, 0);  // aspect
  for (unsigned i = 0; i < (1u << colour_bits); ++i) {
    for (int c = 0; c < 3; ++c) testing::PutByte(out, (i * 37 + static_cast<unsigned>(c) * 91) & 0xFF);
  }
  out += ',';
  for (uint32_t word : {0u, 0u, 8u, 8u}) testing::PutWord(out, word);
  testing::PutByte(out, 0);
  const unsigned min_code = std::max(2u, colour_bits);
  const unsigned width_bits = min_code + 1, clear = 1u << min_code;
  std::string data;
  uint32_t bits = 0;
  unsigned count = 0;
  auto code = [&](uint32_t value) {
    bits |= value << count;
    count += width_bits;
    while (count >= 8) {
      data.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  for (int pixel = 0; pixel < 64; ++pixel) {
    code(clear);
    code(0);
  }
  code(clear + 1);  // end of information
  if (count > 0) data.push_back(static_cast<char>(bits & 0xFF));
  testing::PutByte(out, min_code);
  for (size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    testing::PutByte(out, static_cast<uint32_t>(block.size()));
    out += block;
  }
  testing::PutByte(out, 0);
  out += ';';
  return out;
}

std::vector<Member> Members(std::mt19937& rng, bool dos_separators) {
  std::vector<Member> members;
  const int count = 3 + static_cast<int>(rng() % 12);
  // Most archives hold a notable member somewhere; the others are walked to
  // their end.
  const int notable = rng() % 4 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(count));
  for (int m = 0; m < count; ++m) {
    std::string name = m == notable ? Pick(rng, kNotableMembers) : Pick(rng, kMemberNames);
    if (m % 5 == 4) name = std::string(dos_separators ? "SUB\\" : "SUB/") + name;
    std::string data(16 + rng() % 600, '\0');
    for (char& c : data) c = static_cast<char>('A' + rng() % 26);
    members.push_back({name, data});
  }
  return members;
}

std::string ArchiveBytes(Kind kind, std::mt19937& rng) {
  switch (kind) {
    case Kind::Zip:
      return testing::BuildZip(Members(rng, false));
    case Kind::Lzh0:
      return testing::BuildLzh(Members(rng, true), 0);
    case Kind::Lzh1:
      return testing::BuildLzh(Members(rng, true), 1);
    case Kind::Arj:
      return testing::BuildClassicArj(Members(rng, false));
    case Kind::Arc:
    case Kind::Pak: {
      std::vector<Member> members = Members(rng, false);
      for (Member& m : members) m.name = fs::path(m.name).filename().string();  // ARC names have no folders
      return testing::BuildArc(members);
    }
    case Kind::Zoo:
      return testing::BuildZoo(Members(rng, false));
    default:
      return {};
  }
}

std::string_view ExtensionOf(Kind kind) {
  switch (kind) {
    case Kind::Gif:
      return "GIF";
    case Kind::Zip:
      return "ZIP";
    case Kind::Lzh0:
    case Kind::Lzh1:
      return "LZH";
    case Kind::Arj:
      return "ARJ";
    case Kind::Arc:
      return "ARC";
    case Kind::Pak:
      return "PAK";
    case Kind::Zoo:
      return "ZOO";
    default:
      return {};
  }
}

std::string LabelBytes(std::string_view path, std::string_view text, int32_t number, uint32_t created) {
  LabelRecord record;
  SetFieldText(record.Path, path);
  SetFieldText(record.LabelText, text);
  CopyIntoField(record.Creator, std::string_view("SYSOP  \0", 8));
  record.Number = number;
  record.Created = created;
  const auto bytes = record.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

void WriteHostFile(const fs::path& path, std::string_view bytes, off_t size, time_t when) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  // Files without contents of their own get their size as a hole: the run
  // reads nothing of them, and the disk stays free.
  if (size > static_cast<off_t>(bytes.size()) && ftruncate(fd, size) != 0) std::abort();
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (futimens(fd, times) != 0) std::abort();
  close(fd);
}

struct Directory {
  fs::path host;
  std::string yapp;  // "A:\UTIL00"; the drive letter's root for a root
  bool labelled;
};

void WriteConfiguration(const fs::path& root, std::string_view settings = {}) {
  WriteHostFile(root / "c/FBB/INIT.SRV",
                "# FBB 7.00\r\nPI8BNC\r\n1\r\nPI8BNC-1\r\nPI8BNC.#ZH.NLD.EU\r\nC:\\FBB\\\r\nC:\\FBB\\MAIL\r\n"
                "C:\\FBB\\BINMAIL\r\nC:\\YAPP\\,D:\\PUB\\\r\nC:\\FBB\\DOCS\r\nC:\\FBB\\LANG\r\n50\r\nPA3SYS\r\n",
                0, 867000000);
  WriteHostFile(root / "c/FBB/VORLANE.CFG",
                "# Vorlane\r\nC:\\YAPP\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description available\r\nY\r\n" +
                    std::string(settings),
                0, 867000000);
  WriteHostFile(root / "c/FBB/FOOTER.TXT", "73 de PA3SYS\r\nUpload your files to PI8BNC!\r\n", 0, 867000000);
}

std::vector<Directory> MakeDirectories(const AreaShape& shape, const fs::path& root, std::mt19937& rng) {
  std::vector<Directory> directories;
  for (const auto& [letter, drive] : {std::pair{'A', root / "c/YAPP"}, std::pair{'B', root / "d/PUB"}}) {
    directories.push_back({drive, std::string(1, letter) + ":", false});
    for (int i = 0; i < shape.directories_per_drive; ++i) {
      // An 8.3 name however many folders there are: the topic cut to six
      // characters, or to what the number leaves of eight.
      const std::string number = std::to_string(i);
      const std::string name = Pick(rng, kTopics).substr(0, std::min<size_t>(6, 8 - number.size())) + number;
      const bool labelled = i < shape.directories_per_drive - shape.unlabelled_per_drive;
      directories.push_back({drive / name, std::string(1, letter) + ":\\" + name, labelled});
      if (i < shape.second_level_per_drive) {
        directories.push_back({drive / name / "DISK1", directories.back().yapp + "\\DISK1", true});
      }
    }
  }
  for (const Directory& d : directories) fs::create_directories(d.host);
  return directories;
}

// Every file, and the labels of the files and the stale ones.
void MakeFiles(const AreaShape& shape, std::mt19937& rng, const std::vector<Directory>& directories,
               std::vector<std::string>& labels) {
  const auto files = static_cast<size_t>(shape.files);
  std::vector<Kind> kinds(files, Kind::Plain);
  auto next = kinds.begin();
  for (const auto& [kind, count] : kSpecialKinds) {
    next = std::fill_n(next, static_cast<int64_t>(count) * shape.files / kKindsPerFiles, kind);
  }
  std::shuffle(kinds.begin(), kinds.end(), rng);
  std::vector<bool> labelled(files, false);
  std::fill_n(labelled.begin(), shape.labelled_files(), true);
  std::shuffle(labelled.begin(), labelled.end(), rng);

  std::vector<std::string> labelled_paths;
  for (size_t f = 0; f < files; ++f) {
    const Directory& d = directories[f % directories.size()];
    const Kind kind = kinds[f];
    const std::string extension(kind == Kind::Plain ? kPlainExtensions[rng() % kPlainExtensions.size()]
                                                    : ExtensionOf(kind));
    // An 8.3 name at any number of files, as FBB's uploads have: the stem
    // cut to what the number leaves of eight characters.
    const std::string number = std::to_string(f);
    const std::string name =
        Pick(rng, kStems).substr(0, 8 - std::min<size_t>(number.size(), 7)) + number + "." + extension;
    const time_t when = 631152000 + static_cast<time_t>(rng() % 1100000000u);  // 1990 to 2024
    if (kind == Kind::Plain) {
      WriteHostFile(d.host / name, {}, 100 + static_cast<off_t>(rng() % 900000), when);
    } else {
      WriteHostFile(d.host / name, kind == Kind::Gif ? Gif(rng) : ArchiveBytes(kind, rng), 0, when);
    }
    if (labelled[f]) {
      const std::string path = d.yapp + "\\" + name;
      labels.push_back(path + ' ' + Pick(rng, kDescriptions) + " " + std::to_string(f));
      labelled_paths.push_back(path);
    }
  }
  // Stale labels: files and folders that are gone, labels given twice, a
  // drive's own root, paths that climb out.
  const int gone_files = shape.stale_labels() - (kBaseStale - kGoneFiles);
  for (int i = 0; i < gone_files; ++i) {
    labels.push_back(directories[rng() % directories.size()].yapp + "\\GONE" + std::to_string(i) + ".ZIP Gone");
  }
  for (int i = 0; i < kDuplicates; ++i) labels.push_back(labelled_paths[rng() % labelled_paths.size()] + " Twice");
  for (int i = 0; i < kGoneDirectories; ++i) labels.push_back("B:\\OLD" + std::to_string(i) + " Gone folder");
  for (int i = 0; i < kRootLabels; ++i) labels.push_back(std::string(i % 2 ? "B" : "A") + ":\\ Root");
  for (int i = 0; i < kClimbing; ++i) labels.push_back("A:\\UTIL0\\..\\X" + std::to_string(i) + ".ZIP Out");
}

}  // namespace

int AreaShape::labelled_files() const {
  return std::min(kAreaLabels - labelled_directories() - kBaseStale, files / 10 * 9);
}

int AreaShape::stale_labels() const { return kAreaLabels - labelled_directories() - labelled_files(); }

int AreaShape::labels_after_run() const {
  // Every unlabelled file gets a label until the limit, the list itself
  // (in C:\YAPP) too.
  const int kept = labelled_files() + labelled_directories();
  return std::min(kNewLabelLimit, kept + (files - labelled_files()) + 1);
}

Area::Area(const AreaShape& shape, fs::path folder) : shape_(shape), root_(std::move(folder)) {
  if (!fs::create_directory(root_)) std::abort();
  fs::create_directories(root_ / "c" / "FBB");
  std::mt19937 rng(kSeed);
  WriteConfiguration(root_);
  std::vector<Directory> directories = MakeDirectories(shape_, root_, rng);
  first_folder_ = directories.at(1).host;
  std::vector<std::string> labels;
  for (const Directory& d : directories) {
    if (d.labelled) labels.push_back(d.yapp + ' ' + Pick(rng, kTopics) + " area");
  }
  MakeFiles(shape_, rng, directories, labels);
  std::shuffle(labels.begin(), labels.end(), rng);
  int32_t number = 0;
  for (const std::string& entry : labels) {
    const size_t blank = entry.find(' ');
    pristine_labels_ +=
        LabelBytes(entry.substr(0, blank), entry.substr(blank + 1), ++number, 820454400u + rng() % 900000000u);
  }
  if (labels.size() != kAreaLabels) std::abort();
  Reset();
}

Area::~Area() {
  if (!keep_) fs::remove_all(root_);
}

void Area::Reset() const {
  for (const char* name : {"YAPPLBL.OLD", "YAPPLBL.NEW"}) fs::remove(root_ / "c/FBB" / name);
  fs::remove(List());
  WriteHostFile(Dat(), pristine_labels_, 0, 867000000);
}

void Area::Configure(std::string_view settings) const { WriteConfiguration(root_, settings); }

void Area::Activate() const {
  setenv("FBB", "C:\\FBB", 1);
  setenv("VORLANE_DRIVE_C", (root_ / "c").c_str(), 1);
  setenv("VORLANE_DRIVE_D", (root_ / "d").c_str(), 1);
  setenv("VORLANE_DISPLAY", "none", 1);
}

}  // namespace vorlane::bench
