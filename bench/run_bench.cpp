// The whole run beside the minimum of its work.
//
// The yardstick is work_floor (bench/work_floor.cpp): it reads and sorts the
// label file, stats every label's target, reads each folder of the
// directory table once, stats every file, looks each up among the labels,
// reads 512 bytes of every unlabelled archive and GIF and writes the labels
// and a list with descriptions, on the same installation (what it leaves
// out stands at its top).
//
// What it prints:
// - the run's phases one by one in this process (a Google benchmark);
// - the scaling table: for 2000 to 200000 files in 130 folders, 500000
//   files in 5000 folders (15000 labels each) and the sample installation,
//   the median wall time and the peak memory of work_floor, of the real
//   binary with the classic four-line VORLANE.CFG and of the binary with
//   every setting on, measured in interleaved rounds (the three take turns
//   going first); x_floor is the median of the rounds' ratios run / floor,
//   x_classic that of every setting / classic; each row is held to the
//   targets printed below the table;
// - the churn case: the run while another process creates or deletes a file
//   in a listed folder every 20 ms, beside the same run on a quiet folder;
// - the settings cases: at 20000 files, the run with groups of settings
//   beyond the four values beside the classic run, in interleaved pairs,
//   with the ratio each must stay within.
//
//   run_bench [--pairs N] [--sizes 2000,20000,sparse,sample] [--churn-pairs N]
//             [--binary PATH] [--no-phases] [--no-scaling] [--no-churn] [--no-settings]
//             [--make-installation DIR [FILES|churn|sparse]] [benchmark flags]
//
// --sizes names the table's rows: a number of files in 130 folders,
// "sparse" (500000 files in 5000 folders) or "sample". --binary measures
// another build of the program (an older one, for figures before and after
// a change). --make-installation leaves an installation in DIR (which must
// not exist; of FILES files, or the churn case's, or the sparse one) and
// prints how to run the program on it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_area.h"
#include "sample_area.h"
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
#include "measured_child.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "run/clock_text.h"
#include "run/run.h"

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;

constexpr AreaShape kStandardShape{};
// Few folders of many files each, the churn in the first of them: about
// 2100 files there, 14594 labelled files in all.
constexpr AreaShape kChurnShape{17000, 3, 0, 0};
// Many small folders, most of them only labelled: the directory table
// lists 130 of the 5000.
constexpr AreaShape kSparseShape{500000, 2495, 4, 4};

// The table's targets.
constexpr double kMostXFloorAt20000 = 1.3, kMostXFloor = 1.5, kMostSampleXFloor = 2.0;
constexpr double kMostEveryXClassic = 1.3;
constexpr double kMostClassicMiB = 6.5, kMostEveryMiB = 8.0;
constexpr auto kChurnStep = std::chrono::milliseconds(20);

struct Options {
  int pairs = 9;
  std::vector<std::string> sizes = {"2000", "20000", "100000", "200000", "sparse", "sample"};
  int churn_pairs = 7;
  std::string binary = VORLANE_BINARY;
  bool phases = true, scaling = true, churn = true, settings = true;
  std::string make_installation;
  int make_files = kStandardShape.files;
  bool make_churn_shape = false, make_sparse_shape = false;
};

fs::path AreaFolder(std::string_view what) {
  return fs::temp_directory_path() / ("vorlane-run-bench-" + std::to_string(getpid()) + "-" + std::string(what));
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MiB(long kb) { return static_cast<double>(kb) / 1024; }

// The run's checks: exit code 0, a list, the labels appended up to their
// limit.
void CheckRun(const Area& area, int code) {
  const auto expected = static_cast<uintmax_t>(area.shape().labels_after_run()) * kLabelRecordSize;
  if (code != 0 || !fs::exists(area.List()) || fs::file_size(area.Dat()) != expected) {
    std::fprintf(stderr, "run_bench: the run ended with %d and left %ju bytes of labels (%ju expected)\n", code,
                 static_cast<uintmax_t>(fs::file_size(area.Dat())), expected);
    std::abort();
  }
}

ChildRun RunBinary(const Area& area, const std::string& binary) {
  area.Reset();
  const ChildRun run = RunMeasured({binary}, "/dev/null");
  CheckRun(area, run.status);
  return run;
}

ChildRun RunFloor(const Area& area) {
  area.Reset();
  const ChildRun floor =
      RunMeasured({WORK_FLOOR_BINARY, area.Dat().string(), (area.root() / "YAPPLBL.FLR").string(),
                   (area.root() / "FLOOR.TXT").string(), "A=" + area.YappA().string(), "B=" + area.YappB().string()},
                  (area.root() / "floor.out").string());
  if (floor.status != 0) std::abort();
  return floor;
}

ChildRun RunFind(const Area& area) {
  const ChildRun find =
      RunMeasured({"/usr/bin/find", area.YappA().string(), area.YappB().string(), "-printf", "%s %TY-%Tm-%Td %p\n"},
                  (area.root() / "find.txt").string());
  if (find.status != 0) std::abort();
  return find;
}

std::string FloorReport(const Area& area) {
  std::FILE* file = std::fopen((area.root() / "floor.out").c_str(), "r");
  if (file == nullptr) return {};
  char line[512] = {};
  if (std::fgets(line, sizeof line, file) == nullptr) line[0] = '\0';
  std::fclose(file);
  return line;
}

// ---- The run's phases, in this process ----

// A machine as the program builds it from the host, with no display and its
// console lines thrown away.
struct HeadlessMachine {
  explicit HeadlessMachine(const Area& area) : null_fd(open("/dev/null", O_RDWR)), machine(Options(area, null_fd)) {}
  ~HeadlessMachine() { close(null_fd); }
  static MachineOptions Options(const Area& area, int fd) {
    MachineOptions options;
    options.drives.Map('C', (area.root() / "c").string());
    options.drives.Map('D', (area.root() / "d").string());
    options.program_host_path = (area.root() / "c/FBB/VORLANE.EXE").string();
    options.in_fd = fd;
    options.out_fd = fd;
    options.err_fd = fd;
    return options;
  }
  int null_fd;
  Machine machine;
};

const Area& StandardArea() {
  static const Area area(kStandardShape, AreaFolder("phases"));
  return area;
}

// The run's steps one by one, in the driver's order, each timed. "screens" is
// everything else: start-up, the main screen, the status panel and the
// closing screen with its pictures.
void BM_HeadlessRunPhases(benchmark::State& state) {
  const Area& area = StandardArea();
  area.Activate();
  enum Phase { kScreens, kOwnConfig, kInitSrv, kSort, kDirTable, kFileList, kPhases };
  static constexpr std::array<const char*, kPhases> kNames = {
      "screens_ms", "ReadOwnConfig_ms", "ReadInitSrv_ms", "SortLabelFile_ms", "AddEntries_ms", "WriteFileList_ms"};
  std::array<double, kPhases> total{};
  double floor = 0, find = 0, run_seconds = 0;
  for (auto _ : state) {
    floor += RunFloor(area).seconds;
    find += RunFind(area).seconds;
    area.Reset();
    HeadlessMachine headless(area);
    Run run(headless.machine);
    std::array<double, kPhases> times{};
    auto timed = [&](Phase phase, const std::function<void()>& step) {
      const auto start = std::chrono::steady_clock::now();
      step();
      times[phase] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    const AreaShape& shape = area.shape();
    if (run.state.DirCount != shape.listed_directories() || run.state.DeletedCount != shape.stale_labels() ||
        run.state.FilesCount != shape.labelled_files()) {
      std::fprintf(stderr, "run_bench: %d directories, %d files, %d deleted\n", run.state.DirCount,
                   run.state.FilesCount, run.state.DeletedCount);
      std::abort();
    }
    double seconds = 0;
    for (size_t p = 0; p < kPhases; ++p) {
      total[p] += times[p];
      seconds += times[p];
    }
    run_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  for (size_t p = 0; p < kPhases; ++p) {
    state.counters[kNames[p]] = benchmark::Counter(total[p] * 1000, benchmark::Counter::kAvgIterations);
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000, benchmark::Counter::kAvgIterations);
  state.counters["find_ms"] = benchmark::Counter(find * 1000, benchmark::Counter::kAvgIterations);
  state.counters["x_floor"] = run_seconds / floor;
}
BENCHMARK(BM_HeadlessRunPhases)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// ---- The scaling table ----

// Every setting on: the descriptions from inside files and every list
// beside the main one, outside the listed folders so that both runs list
// the same files. ImproveLabels is left off: it would change the label file
// the next run starts from.
constexpr const char* kEverySetting =
    "ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\n"
    "NewFilesList = C:\\FBB\\NEWFILES.TXT\r\nNewFilesDays = 3650\r\nUtf8List = C:\\FBB\\ALLFILES.UTF\r\n"
    "HtmlList = C:\\FBB\\ALLFILES.HTM\r\nJsonList = C:\\FBB\\ALLFILES.JSN\r\nAsciiFrames = Y\r\n";

// One row's installation: a generated area or the sample.
struct Subject {
  std::string name;
  double most_x_floor;  // the classic run's target
  std::function<void()> reset;
  std::function<void(std::string_view)> configure;
  std::function<void(int)> check;
  std::function<ChildRun()> floor;
};

ChildRun RunSubject(const Subject& subject, const std::string& binary) {
  subject.reset();
  const ChildRun run = RunMeasured({binary}, "/dev/null");
  subject.check(run.status);
  return run;
}

struct Row {
  std::string name;
  double most_x_floor = 0;
  double floor_ms = 0, classic_ms = 0, every_ms = 0;
  double floor_mib = 0, classic_mib = 0, every_mib = 0;
  double x_floor = 0, x_floor_low = 0, x_floor_high = 0, every_x_floor = 0, every_x_classic = 0;
};

// The floor, the classic run and the run with every setting on take turns
// going first; each ratio is the median of the rounds' own ratios.
Row MeasureSubject(const Options& options, const Subject& subject) {
  enum Who { kFloor, kClassic, kEvery, kWho };
  auto measure = [&](Who who) {
    if (who == kFloor) return subject.floor();
    subject.configure(who == kEvery ? kEverySetting : "");
    return RunSubject(subject, options.binary);
  };
  // One of each first, unmeasured: the page cache holds the tree and the
  // programs alike.
  for (int who = 0; who < kWho; ++who) measure(static_cast<Who>(who));
  std::array<std::vector<double>, kWho> times;
  std::array<long, kWho> peaks{};
  std::vector<double> x_floor, every_x_floor, every_x_classic;
  for (int round = 0; round < options.pairs; ++round) {
    std::array<double, kWho> seconds{};
    for (int turn = 0; turn < kWho; ++turn) {
      const auto who = static_cast<Who>((round + turn) % kWho);
      const ChildRun run = measure(who);
      seconds[who] = run.seconds;
      times[who].push_back(run.seconds);
      peaks[who] = std::max(peaks[who], run.peak_kb);
    }
    x_floor.push_back(seconds[kClassic] / seconds[kFloor]);
    every_x_floor.push_back(seconds[kEvery] / seconds[kFloor]);
    every_x_classic.push_back(seconds[kEvery] / seconds[kClassic]);
  }
  subject.configure("");
  Row row;
  row.name = subject.name;
  row.most_x_floor = subject.most_x_floor;
  row.floor_ms = Median(times[kFloor]) * 1000;
  row.classic_ms = Median(times[kClassic]) * 1000;
  row.every_ms = Median(times[kEvery]) * 1000;
  row.floor_mib = MiB(peaks[kFloor]);
  row.classic_mib = MiB(peaks[kClassic]);
  row.every_mib = MiB(peaks[kEvery]);
  row.x_floor = Median(x_floor);
  row.x_floor_low = *std::min_element(x_floor.begin(), x_floor.end());
  row.x_floor_high = *std::max_element(x_floor.begin(), x_floor.end());
  row.every_x_floor = Median(every_x_floor);
  row.every_x_classic = Median(every_x_classic);
  return row;
}

Subject AreaSubject(const Area& area, std::string name, double most) {
  return {std::move(name),
          most,
          [&area] { area.Reset(); },
          [&area](std::string_view settings) { area.Configure(settings); },
          [&area](int code) { CheckRun(area, code); },
          [&area] { return RunFloor(area); }};
}

Row MeasureArea(const Options& options, const AreaShape& shape, const std::string& name, double most) {
  std::printf("generating %s...\n", name.c_str());
  std::fflush(stdout);
  Area area(shape, AreaFolder(std::to_string(shape.files) + "-" + std::to_string(shape.directories_per_drive)));
  area.Activate();
  const Row row = MeasureSubject(options, AreaSubject(area, name, most));
  std::printf("  work_floor: %s", FloorReport(area).c_str());
  return row;
}

Row MeasureSample(const Options& options) {
  std::printf("the sample installation (examples/bbs)...\n");
  std::fflush(stdout);
  const SampleArea sample(AreaFolder("sample"));
  sample.Activate();
  const Subject subject{"the sample",
                        kMostSampleXFloor,
                        [&sample] { sample.Reset(); },
                        [&sample](std::string_view settings) { sample.Configure(settings); },
                        [](int code) {
                          if (code != 0) {
                            std::fprintf(stderr, "run_bench: the sample run ended with %d\n", code);
                            std::abort();
                          }
                        },
                        [&sample] {
                          sample.Reset();
                          const ChildRun floor = RunMeasured(sample.FloorCommand(WORK_FLOOR_BINARY), "/dev/null");
                          if (floor.status != 0) std::abort();
                          return floor;
                        }};
  return MeasureSubject(options, subject);
}

void ScalingTable(const Options& options) {
  std::printf(
      "\nScaling: 15000 labels; medians of %d interleaved rounds (the floor, the classic run and the run with every "
      "setting on in turn)\nload average at start: %s\n",
      options.pairs, LoadAverage().c_str());
  std::vector<Row> rows;
  for (const std::string& size : options.sizes) {
    if (size == "sample") {
      rows.push_back(MeasureSample(options));
      continue;
    }
    AreaShape shape = kStandardShape;
    std::string name;
    if (size == "sparse") {
      shape = kSparseShape;
      name = std::to_string(shape.files) + " in " + std::to_string(shape.listed_directories()) + " folders";
    } else {
      shape.files = std::atoi(size.c_str());
      name = std::to_string(shape.files) + " in " + std::to_string(shape.listed_directories()) + " folders";
    }
    rows.push_back(
        MeasureArea(options, shape, name, shape.files == kStandardShape.files ? kMostXFloorAt20000 : kMostXFloor));
  }
  std::printf("load average at end: %s\n\n", LoadAverage().c_str());
  std::printf("%-24s | %8s %6s | %8s %-18s %6s | %8s %6s %6s %9s\n", "files", "floor ms", "MiB", "classic",
              "x_floor (low..high)", "MiB", "every ms", "x_flr", "MiB", "x_classic");
  bool within = true;
  for (const Row& row : rows) {
    char range[40];
    std::snprintf(range, sizeof range, "%.2f (%.2f..%.2f)", row.x_floor, row.x_floor_low, row.x_floor_high);
    const bool sample = row.name == "the sample";
    // The sample is held to its time beside the floor only: its every
    // setting run is the loading of libarchive more than anything else.
    const bool ok = row.x_floor <= row.most_x_floor &&
                    (sample || (row.every_x_classic <= kMostEveryXClassic && row.classic_mib <= kMostClassicMiB &&
                                row.every_mib <= kMostEveryMiB));
    within = within && ok;
    std::printf("%-24s | %8.1f %6.2f | %8.1f %-18s %6.2f | %8.1f %6.2f %6.2f %9.2f  %s\n", row.name.c_str(),
                row.floor_ms, row.floor_mib, row.classic_ms, range, row.classic_mib, row.every_ms, row.every_x_floor,
                row.every_mib, row.every_x_classic, ok ? "" : "OVER");
  }
  std::printf(
      "targets: x_floor at most %.1f at 20000 files, %.1f elsewhere, %.1f for the sample; every setting at most "
      "%.1f x classic and at most %.1f MiB classic, %.1f MiB every setting (but the sample): %s\n",
      kMostXFloorAt20000, kMostXFloor, kMostSampleXFloor, kMostEveryXClassic, kMostClassicMiB, kMostEveryMiB,
      within ? "all within" : "some OVER");
  std::fflush(stdout);
}

// ---- The churn case ----

// Another process that creates a file in folder, deletes it again, and so
// on, one change every kChurnStep, until it is stopped.
class Churn {
 public:
  explicit Churn(const fs::path& folder) : path_(folder / "CHURN.TMP") {
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      const timespec step{0, std::chrono::nanoseconds(kChurnStep).count()};
      for (;;) {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
        nanosleep(&step, nullptr);
        unlink(path_.c_str());
        nanosleep(&step, nullptr);
      }
    }
  }
  ~Churn() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    unlink(path_.c_str());
  }
  Churn(const Churn&) = delete;
  Churn& operator=(const Churn&) = delete;

 private:
  fs::path path_;
  pid_t pid_ = -1;
};

void ChurnCase(const Options& options) {
  const AreaShape& shape = kChurnShape;
  std::printf("\nChurn: %d files in %d folders, %d labelled files; a file created or deleted every %lld ms in %s\n",
              shape.files, shape.listed_directories(), shape.labelled_files(),
              static_cast<long long>(kChurnStep.count()), "the first folder of drive A:");
  std::fflush(stdout);
  Area area(shape, AreaFolder("churn"));
  area.Activate();
  RunBinary(area, options.binary);
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  std::vector<double> quiet, churned, ratio;
  for (int pair = 0; pair < options.churn_pairs; ++pair) {
    ChildRun calm, busy;
    auto run_busy = [&] {
      Churn churn(area.FirstFolder());
      std::this_thread::sleep_for(kChurnStep);
      busy = RunBinary(area, options.binary);
    };
    if (pair % 2 == 0) {
      calm = RunBinary(area, options.binary);
      run_busy();
    } else {
      run_busy();
      calm = RunBinary(area, options.binary);
    }
    quiet.push_back(calm.seconds);
    churned.push_back(busy.seconds);
    ratio.push_back(busy.seconds / calm.seconds);
    std::printf("  pair %d: quiet %.1f ms, churn %.1f ms\n", pair + 1, calm.seconds * 1000, busy.seconds * 1000);
    std::fflush(stdout);
  }
  std::printf("load average at end: %s\n", LoadAverage().c_str());
  std::printf("quiet %.1f ms, churn %.1f ms (medians of %d pairs); churn / quiet %.2f (%.2f..%.2f)\n",
              Median(quiet) * 1000, Median(churned) * 1000, options.churn_pairs, Median(ratio),
              *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
  std::fflush(stdout);
}

// ---- The settings cases ----

// What a run with the settings beyond the four values costs beside the
// classic run, on the standard installation: the setting lines, and the
// ratio the case must stay within.
struct SettingsCaseShape {
  const char* name;
  const char* settings;
  double most;
};
constexpr SettingsCaseShape kSettingsCases[] = {
    // ImproveLabels is left off: it would change the label file the next
    // run starts from (Reset puts the generated one back anyway).
    {"descriptions (ArchiveText, MoreArchives, SevenPlus)", "ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\n",
     1.5},
    // Every list beside the main one, outside the listed folders so that
    // both runs list the same files (each run replaces the last one's).
    {"every list (NewFilesList, Utf8List, HtmlList, JsonList, AsciiFrames)",
     "NewFilesList = C:\\FBB\\NEWFILES.TXT\r\nNewFilesDays = 3650\r\nUtf8List = C:\\FBB\\ALLFILES.UTF\r\n"
     "HtmlList = C:\\FBB\\ALLFILES.HTM\r\nJsonList = C:\\FBB\\ALLFILES.JSN\r\nAsciiFrames = Y\r\n",
     1.3},
};

void SettingsCases(const Options& options) {
  const AreaShape& shape = kStandardShape;
  std::printf(
      "\nSettings: %d files, %d labelled files; each case beside the classic four-line VORLANE.CFG, medians of %d "
      "interleaved pairs\nload average at start: %s\n",
      shape.files, shape.labelled_files(), options.pairs, LoadAverage().c_str());
  std::fflush(stdout);
  Area area(shape, AreaFolder("settings"));
  area.Activate();
  for (const SettingsCaseShape& shape_of_case : kSettingsCases) {
    std::vector<double> classic, with, ratio;
    long classic_peak = 0, with_peak = 0;
    auto measure = [&](bool on) {
      area.Configure(on ? shape_of_case.settings : "");
      const ChildRun run = RunBinary(area, options.binary);
      (on ? with : classic).push_back(run.seconds);
      (on ? with_peak : classic_peak) = std::max(on ? with_peak : classic_peak, run.peak_kb);
      return run.seconds;
    };
    measure(true);  // unmeasured: the page cache holds what the case reads
    for (int pair = 0; pair < options.pairs; ++pair) {
      const bool first = pair % 2 == 0;
      const double a = measure(first), b = measure(!first);
      ratio.push_back(first ? a / b : b / a);
    }
    area.Configure("");
    const double x = Median(ratio);
    std::printf(
        "  %s: classic %.1f ms %.2f MiB, with %.1f ms %.2f MiB; with / classic %.2f (%.2f..%.2f), at most "
        "%.2f: %s\n",
        shape_of_case.name, Median(classic) * 1000, MiB(classic_peak), Median(with) * 1000, MiB(with_peak), x,
        *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()),
        shape_of_case.most, x <= shape_of_case.most ? "within" : "OVER");
    std::fflush(stdout);
  }
  std::printf("load average at end: %s\n", LoadAverage().c_str());
}

// ---- Options ----

std::vector<std::string> Sizes(std::string_view text) {
  std::vector<std::string> sizes;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    sizes.emplace_back(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return sizes;
}

// Takes this program's own options out of argv; what is left is the
// benchmark library's.
Options TakeOptions(int& argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    const bool has_value = i + 1 < argc;
    if (arg == "--pairs" && has_value) {
      options.pairs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--churn-pairs" && has_value) {
      options.churn_pairs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sizes" && has_value) {
      options.sizes = Sizes(argv[++i]);
    } else if (arg == "--binary" && has_value) {
      options.binary = fs::absolute(argv[++i]).string();
    } else if (arg == "--no-phases") {
      options.phases = false;
    } else if (arg == "--no-scaling") {
      options.scaling = false;
    } else if (arg == "--no-churn") {
      options.churn = false;
    } else if (arg == "--no-settings") {
      options.settings = false;
    } else if (arg == "--make-installation" && has_value) {
      options.make_installation = argv[++i];
      if (i + 1 < argc && std::string_view(argv[i + 1]) == "churn") {
        options.make_churn_shape = true;
        ++i;
      } else if (i + 1 < argc && std::string_view(argv[i + 1]) == "sparse") {
        options.make_sparse_shape = true;
        ++i;
      } else if (i + 1 < argc && argv[i + 1][0] != '-') {
        options.make_files = std::atoi(argv[++i]);
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return options;
}

int MakeInstallation(const Options& options) {
  AreaShape shape = kStandardShape;
  shape.files = options.make_files;
  if (options.make_churn_shape) shape = kChurnShape;
  if (options.make_sparse_shape) shape = kSparseShape;
  Area area(shape, fs::absolute(options.make_installation));
  area.Keep();
  std::printf("FBB='C:\\FBB' VORLANE_DRIVE_C=%s VORLANE_DRIVE_D=%s VORLANE_DISPLAY=none %s\n",
              (area.root() / "c").c_str(), (area.root() / "d").c_str(), VORLANE_BINARY);
  std::printf("labels: %s (a copy of the generated file: %s)\n", area.Dat().c_str(),
              (area.root() / "YAPPLBL.GEN").c_str());
  fs::copy_file(area.Dat(), area.root() / "YAPPLBL.GEN");
  std::printf("the churn case changes %s\n", area.FirstFolder().c_str());
  return 0;
}

}  // namespace
}  // namespace vorlane::bench

int main(int argc, char** argv) {
  using namespace vorlane::bench;
  if (argc >= 4 && std::string_view(argv[1]) == kLaunchFlag) return Launch(argv + 2);
  // find and the program alike take the local time zone without looking at
  // /etc/localtime for every file.
  setenv("TZ", ":/etc/localtime", 0);
  const Options options = TakeOptions(argc, argv);
  if (!options.make_installation.empty()) return MakeInstallation(options);
  std::printf("run_bench: %s\n", options.binary.c_str());
  if (options.phases) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  if (options.scaling) ScalingTable(options);
  if (options.churn) ChurnCase(options);
  if (options.settings) SettingsCases(options);
  return 0;
}
