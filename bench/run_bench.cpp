// The whole headless run on a large installation, beside the floor of its
// work: a `find` walk that prints what the list shows of every file (size,
// date, path) and a `cp` of the label file, measured in the same iterations.
//
// The installation is generated once per run of this program, from a fixed
// seed, in a temporary folder that is removed at the end: two YAPP drives,
// 130 directories to list (2 roots, 120 labelled, 8 unlabelled), 20000 files
// (3000 archives with real ZIP, LZH, ARJ, ARC, PAK and ZOO headers, 500 GIF
// pictures, the rest of sizes but no contents), and 15000 labels in random
// order, 400 of them stale. The sort keeps 14600, so the listing pass appends
// 300 new labels before the file reaches its limit of 14900.
//
// Counters: find_ms and cp_ms, the floor measured in the same iterations;
// x_floor, the run's time over the floor's; in the phases, each phase's time
// (AddEntries_ms is AddRootEntries and AddUnlabeledEntries), sort_x_cp and
// list_x_find; for the binary, peak_MB beside find_peak_MB, with the
// classic four-line VORLANE.CFG and with the description settings on.
//
// Peak memory is the ru_maxrss of the real binary. A child inherits its
// parent's high-water mark through fork and exec, so every child is started
// by a fresh small launcher (this program, run again with kLaunchFlag) that
// measures it with wait4 and reports back through a pipe.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive_builders.h"
#include "config/init_srv.h"
#include "config/own_config.h"
#include "console/main_screen.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "console/windows.h"
#include "driver/closing_screen.h"
#include "driver/driver.h"
#include "filelist/file_list.h"
#include "labels/dir_table_completion.h"
#include "labels/label_record.h"
#include "labels/sort_label_file.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "run/clock_text.h"
#include "run/run.h"

extern char** environ;

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::Member;

constexpr uint32_t kSeed = 14;
constexpr int kDirectoriesPerDrive = 60;  // one level below each root
constexpr int kUnlabelledPerDrive = 4;    // the last ones of each drive
constexpr int kSecondLevelPerDrive = 4;   // labelled, below the first ones
constexpr int kFiles = 20000;
constexpr int kGifs = 500;
constexpr int kLabels = 15000;
constexpr int kGoneFiles = 300, kDuplicates = 50, kGoneDirectories = 30, kRootLabels = 10, kClimbing = 10;
constexpr int kStaleLabels = kGoneFiles + kDuplicates + kGoneDirectories + kRootLabels + kClimbing;

constexpr int kListedDirectories = 2 * (kDirectoriesPerDrive + kSecondLevelPerDrive) + 2;
constexpr int kLabelledDirectories = 2 * (kDirectoriesPerDrive - kUnlabelledPerDrive + kSecondLevelPerDrive);
constexpr int kLabelledFiles = kLabels - kLabelledDirectories - kStaleLabels;
constexpr int kNewLabelLimit = 14900;
static_assert(kListedDirectories == 130);

constexpr std::string_view kLaunchFlag = "--launch-measured";

// The archive kinds and how many of each.
enum class Kind { Plain, Gif, Zip, Lzh0, Lzh1, Arj, Arc, Pak, Zoo };
constexpr std::array<std::pair<Kind, int>, 8> kSpecialKinds = {{{Kind::Gif, kGifs},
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

// Drive C: is root/c with FBB in C:\FBB and YAPP drive A: at C:\YAPP\; drive
// D: is root/d with YAPP drive B: at D:\PUB\.
struct Area {
  Area() {
    root = fs::temp_directory_path() / ("vorlane-run-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "c" / "FBB");
    std::mt19937 rng(kSeed);
    WriteConfiguration();
    std::vector<Directory> directories = MakeDirectories(rng);
    std::vector<std::string> labels;
    for (const Directory& d : directories) {
      if (d.labelled) labels.push_back(d.yapp + ' ' + Pick(rng, kTopics) + " area");
    }
    MakeFiles(rng, directories, labels);
    std::shuffle(labels.begin(), labels.end(), rng);
    int32_t number = 0;
    for (const std::string& entry : labels) {
      const size_t blank = entry.find(' ');
      pristine_labels +=
          LabelBytes(entry.substr(0, blank), entry.substr(blank + 1), ++number, 820454400u + rng() % 900000000u);
    }
    if (labels.size() != kLabels) std::abort();
    Reset();
    setenv("FBB", "C:\\FBB", 1);
    setenv("VORLANE_DRIVE_C", (root / "c").c_str(), 1);
    setenv("VORLANE_DRIVE_D", (root / "d").c_str(), 1);
    setenv("VORLANE_DISPLAY", "none", 1);
  }
  ~Area() { fs::remove_all(root); }

  // settings: lines "Name = value" after the four values.
  void WriteConfiguration(std::string_view settings = "") const {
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

  std::vector<Directory> MakeDirectories(std::mt19937& rng) const {
    std::vector<Directory> directories;
    for (const auto& [letter, drive] : {std::pair{'A', root / "c/YAPP"}, std::pair{'B', root / "d/PUB"}}) {
      directories.push_back({drive, std::string(1, letter) + ":", false});
      for (int i = 0; i < kDirectoriesPerDrive; ++i) {
        const std::string name = Pick(rng, kTopics).substr(0, 6) + std::to_string(i);
        const bool labelled = i < kDirectoriesPerDrive - kUnlabelledPerDrive;
        directories.push_back({drive / name, std::string(1, letter) + ":\\" + name, labelled});
        if (i < kSecondLevelPerDrive) {
          directories.push_back({drive / name / "DISK1", directories.back().yapp + "\\DISK1", true});
        }
      }
    }
    for (const Directory& d : directories) fs::create_directories(d.host);
    return directories;
  }

  // Every file, and the labels of the files and the stale ones.
  void MakeFiles(std::mt19937& rng, const std::vector<Directory>& directories, std::vector<std::string>& labels) {
    std::vector<Kind> kinds(kFiles, Kind::Plain);
    auto next = kinds.begin();
    for (const auto& [kind, count] : kSpecialKinds) next = std::fill_n(next, count, kind);
    std::shuffle(kinds.begin(), kinds.end(), rng);
    std::vector<bool> labelled(kFiles, false);
    std::fill_n(labelled.begin(), kLabelledFiles, true);
    std::shuffle(labelled.begin(), labelled.end(), rng);

    std::vector<std::string> labelled_paths;
    for (int f = 0; f < kFiles; ++f) {
      const Directory& d = directories[static_cast<size_t>(f) % directories.size()];
      const Kind kind = kinds[static_cast<size_t>(f)];
      const std::string extension(kind == Kind::Plain ? kPlainExtensions[rng() % kPlainExtensions.size()]
                                                      : ExtensionOf(kind));
      const std::string name = Pick(rng, kStems) + std::to_string(f) + "." + extension;
      const time_t when = 631152000 + static_cast<time_t>(rng() % 1100000000u);  // 1990 to 2024
      if (kind == Kind::Plain) {
        WriteHostFile(d.host / name, {}, 100 + static_cast<off_t>(rng() % 900000), when);
      } else {
        WriteHostFile(d.host / name, kind == Kind::Gif ? Gif(rng) : ArchiveBytes(kind, rng), 0, when);
      }
      if (labelled[static_cast<size_t>(f)]) {
        const std::string path = d.yapp + "\\" + name;
        labels.push_back(path + ' ' + Pick(rng, kDescriptions) + " " + std::to_string(f));
        labelled_paths.push_back(path);
      }
    }
    // Stale labels: files and folders that are gone, labels given twice, a
    // drive's own root, paths that climb out.
    for (int i = 0; i < kGoneFiles; ++i) {
      labels.push_back(directories[rng() % directories.size()].yapp + "\\GONE" + std::to_string(i) + ".ZIP Gone");
    }
    for (int i = 0; i < kDuplicates; ++i) labels.push_back(labelled_paths[rng() % labelled_paths.size()] + " Twice");
    for (int i = 0; i < kGoneDirectories; ++i) labels.push_back("B:\\OLD" + std::to_string(i) + " Gone folder");
    for (int i = 0; i < kRootLabels; ++i) labels.push_back(std::string(i % 2 ? "B" : "A") + ":\\ Root");
    for (int i = 0; i < kClimbing; ++i) labels.push_back("A:\\UTIL0\\..\\X" + std::to_string(i) + ".ZIP Out");
  }

  fs::path Dat() const { return root / "c/FBB/YAPPLBL.DAT"; }
  fs::path List() const { return root / "c/YAPP/ALLFILES.TXT"; }

  // The state before a run: the generated label file, no old or new file,
  // no list.
  void Reset() const {
    for (const char* name : {"YAPPLBL.OLD", "YAPPLBL.NEW", "YAPPLBL.CPY"}) fs::remove(root / "c/FBB" / name);
    fs::remove(List());
    WriteHostFile(Dat(), pristine_labels, 0, 867000000);
  }

  fs::path root;
  std::string pristine_labels;
};

const Area& TheArea() {
  static const Area area;
  return area;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What the launcher reports of one child.
struct ChildRun {
  double seconds = 0;
  long peak_kb = 0;
  int status = -1;
};

// Runs argv through a fresh launcher, with standard output to out_path.
ChildRun RunMeasured(const std::vector<std::string>& argv, const std::string& out_path) {
  std::vector<std::string> launcher = {"/proc/self/exe", std::string(kLaunchFlag), out_path};
  launcher.insert(launcher.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (std::string& arg : launcher) args.push_back(arg.data());
  args.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  char report[128] = {};
  size_t got = 0;
  for (ssize_t n; (n = read(pipe_fds[0], report + got, sizeof report - 1 - got)) > 0;) got += static_cast<size_t>(n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun run;
  if (std::sscanf(report, "%lf %ld %d", &run.seconds, &run.peak_kb, &run.status) != 3) std::abort();
  return run;
}

// The launcher: runs the child with standard input from /dev/null and
// standard output to a file, and prints its wall time, peak memory and exit
// status.
int Launch(char** argv) {
  const char* out_path = argv[0];
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  std::printf("%.9f %ld %d\n", seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

struct Floor {
  ChildRun find, copy;
  double seconds() const { return find.seconds + copy.seconds; }
};

// The floor: one walk of the two YAPP drives printing size, date and path of
// every entry, and one copy of the label file.
Floor MeasureFloor(const Area& area) {
  Floor floor;
  floor.find = RunMeasured({"/usr/bin/find", (area.root / "c/YAPP").string(), (area.root / "d/PUB").string(), "-printf",
                            "%s %TY-%Tm-%Td %p\n"},
                           (area.root / "find.txt").string());
  floor.copy = RunMeasured({"/bin/cp", area.Dat().string(), (area.root / "c/FBB/YAPPLBL.CPY").string()}, "/dev/null");
  if (floor.find.status != 0 || floor.copy.status != 0) std::abort();
  return floor;
}

// A machine as the program builds it from the host, with no display and its
// console lines thrown away.
struct HeadlessMachine {
  explicit HeadlessMachine(const Area& area) : null_fd(open("/dev/null", O_RDWR)), machine(Options(area, null_fd)) {}
  ~HeadlessMachine() { close(null_fd); }
  static MachineOptions Options(const Area& area, int fd) {
    MachineOptions options;
    options.drives.Map('C', (area.root / "c").string());
    options.drives.Map('D', (area.root / "d").string());
    options.program_host_path = (area.root / "c/FBB/VORLANE.EXE").string();
    options.in_fd = fd;
    options.out_fd = fd;
    options.err_fd = fd;
    return options;
  }
  int null_fd;
  Machine machine;
};

// The run's checks: the labels appended up to their limit.
void CheckRun(const Area& area, int code) {
  if (code != 0 || fs::file_size(area.Dat()) != kNewLabelLimit * kLabelRecordSize || !fs::exists(area.List())) {
    std::fprintf(stderr, "run_bench: the run ended with %d and left %ju bytes of labels\n", code,
                 static_cast<uintmax_t>(fs::file_size(area.Dat())));
    std::abort();
  }
}

void AddFloorCounters(benchmark::State& state, double floor_find, double floor_copy, double run_seconds) {
  state.counters["find_ms"] = benchmark::Counter(floor_find * 1000, benchmark::Counter::kAvgIterations);
  state.counters["cp_ms"] = benchmark::Counter(floor_copy * 1000, benchmark::Counter::kAvgIterations);
  state.counters["x_floor"] = run_seconds / (floor_find + floor_copy);
}

// The floor alone.
void BM_Floor(benchmark::State& state) {
  const Area& area = TheArea();
  double find = 0, copy = 0;
  for (auto _ : state) {
    const Floor floor = MeasureFloor(area);
    find += floor.find.seconds;
    copy += floor.copy.seconds;
    state.SetIterationTime(floor.seconds());
  }
  state.counters["find_ms"] = benchmark::Counter(find * 1000, benchmark::Counter::kAvgIterations);
  state.counters["cp_ms"] = benchmark::Counter(copy * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Floor)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The whole headless run in this process, as the program makes it.
void BM_HeadlessRun(benchmark::State& state) {
  const Area& area = TheArea();
  double run_seconds = 0, find = 0, copy = 0;
  for (auto _ : state) {
    area.Reset();
    const Floor floor = MeasureFloor(area);
    find += floor.find.seconds;
    copy += floor.copy.seconds;
    area.Reset();
    HeadlessMachine headless(area);
    const auto start = std::chrono::steady_clock::now();
    const int code = RunVorlane(headless.machine);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    CheckRun(area, code);
    run_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  AddFloorCounters(state, find, copy, run_seconds);
}
BENCHMARK(BM_HeadlessRun)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The run's steps one by one, in the driver's order, each timed. "screens" is
// everything else: start-up, the main screen, the status panel and the
// closing screen with its pictures. The ratios set the sort beside the copy
// and the listing pass beside the walk.
void BM_HeadlessRunPhases(benchmark::State& state) {
  const Area& area = TheArea();
  enum Phase { kScreens, kOwnConfig, kInitSrv, kSort, kDirTable, kFileList, kPhases };
  static constexpr std::array<const char*, kPhases> kNames = {
      "screens_ms", "ReadOwnConfig_ms", "ReadInitSrv_ms", "SortLabelFile_ms", "AddEntries_ms", "WriteFileList_ms"};
  std::array<double, kPhases> total{};
  double find = 0, copy = 0, run_seconds = 0;
  for (auto _ : state) {
    area.Reset();
    const Floor floor = MeasureFloor(area);
    find += floor.find.seconds;
    copy += floor.copy.seconds;
    area.Reset();
    HeadlessMachine headless(area);
    Run run(headless.machine);
    std::array<double, kPhases> times{};
    auto timed = [&](Phase phase, const std::function<void()>& step) {
      const auto start = std::chrono::steady_clock::now();
      step();
      times[phase] += Seconds(std::chrono::steady_clock::now() - start);
    };
    int code = 0;
    try {
      timed(kScreens, [&] {
        run.machine.crt().StartUp();
        ReadPalette(run, run.state.SavedPalette);
        ReadCommandLine(run);
        ReadFbbEnvironment(run);
        EnableBlink(run);
        AllocWindowStore(run);
        run.state.DirCount = 0;
      });
      timed(kOwnConfig, [&] { ReadOwnConfig(run); });
      timed(kScreens, [&] {
        HideCursor(run);
        StampDate(run);
        ShowMainScreen(run);
        ShowStatusPanel(run);
      });
      timed(kInitSrv, [&] { ReadInitSrv(run); });
      timed(kSort, [&] { SortLabelFile(run); });
      timed(kDirTable, [&] {
        AddRootEntries(run);
        AddUnlabeledEntries(run);
      });
      timed(kFileList, [&] { WriteFileList(run); });
      timed(kScreens, [&] { ShowClosingScreen(run); });
    } catch (const RunExit& exit) {
      code = exit.code;
    }
    CheckRun(area, code);
    if (run.state.DirCount != kListedDirectories || run.state.DeletedCount != kStaleLabels ||
        run.state.FilesCount != kLabelledFiles) {
      std::fprintf(stderr, "run_bench: %d directories, %d files, %d deleted\n", run.state.DirCount,
                   run.state.FilesCount, run.state.DeletedCount);
      std::abort();
    }
    double seconds = 0;
    for (int p = 0; p < kPhases; ++p) {
      total[static_cast<size_t>(p)] += times[static_cast<size_t>(p)];
      seconds += times[static_cast<size_t>(p)];
    }
    run_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  for (int p = 0; p < kPhases; ++p) {
    state.counters[kNames[static_cast<size_t>(p)]] =
        benchmark::Counter(total[static_cast<size_t>(p)] * 1000, benchmark::Counter::kAvgIterations);
  }
  AddFloorCounters(state, find, copy, run_seconds);
  state.counters["sort_x_cp"] = total[kSort] / copy;
  state.counters["list_x_find"] = total[kFileList] / find;
}
BENCHMARK(BM_HeadlessRunPhases)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The real binary, as cron would start it: its wall time (process start
// included) and its peak resident memory, beside those of find.
void MeasureBinary(benchmark::State& state) {
  const Area& area = TheArea();
  double run_seconds = 0, find = 0, copy = 0;
  long peak_kb = 0, find_peak_kb = 0;
  for (auto _ : state) {
    area.Reset();
    const Floor floor = MeasureFloor(area);
    find += floor.find.seconds;
    copy += floor.copy.seconds;
    find_peak_kb = std::max(find_peak_kb, floor.find.peak_kb);
    area.Reset();
    const ChildRun run = RunMeasured({VORLANE_BINARY}, "/dev/null");
    CheckRun(area, run.status);
    run_seconds += run.seconds;
    peak_kb = std::max(peak_kb, run.peak_kb);
    state.SetIterationTime(run.seconds);
  }
  AddFloorCounters(state, find, copy, run_seconds);
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  state.counters["find_peak_MB"] = static_cast<double>(find_peak_kb) / 1024;
}
void BM_Binary(benchmark::State& state) { MeasureBinary(state); }
BENCHMARK(BM_Binary)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The same with the descriptions a sysop would write: every ZIP's and LZH's
// FILE_ID.DIZ read (ArchiveText), and 7plus and today's archive kinds looked
// at (the area has none of those: what they cost is their extension tests).
// ImproveLabels is left off: it would change the label file the next
// iteration starts from.
void BM_BinaryWithDescriptionSettings(benchmark::State& state) {
  TheArea().WriteConfiguration("ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\n");
  MeasureBinary(state);
  TheArea().WriteConfiguration();
}
BENCHMARK(BM_BinaryWithDescriptionSettings)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == vorlane::kLaunchFlag) return vorlane::Launch(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
