// The whole run beside the physical minimum of its work.
//
// The yardstick is work_floor (bench/work_floor.cpp): it reads and sorts the
// label file, stats every label's target, reads every folder's entries,
// stats every file, reads 512 bytes of every archive and GIF and writes the
// labels and a list, on the same installation. Beside it, `find` prints
// size, date and path of every file (with TZ set, so that it does not look
// at /etc/localtime for every file).
//
// What it prints:
// - the run's phases one by one in this process (a Google benchmark);
// - the scaling table: for 2000 to 200000 files (15000 labels each) the
//   median wall time and the peak memory of the real binary, of work_floor
//   and of find, measured in interleaved pairs (the floor and the run take
//   turns going first, find after them); x_floor is the median of the
//   pairs' ratios run / floor;
// - the churn case: the run while another process creates or deletes a file
//   in a listed folder every 20 ms, beside the same run on a quiet folder;
// - the settings cases: at 20000 files, the run with settings beyond the
//   four values (the descriptions from inside files, ...) beside the
//   classic run, in interleaved pairs, with the ratio each must stay within.
//
//   run_bench [--pairs N] [--sizes 2000,20000] [--churn-pairs N]
//             [--binary PATH] [--no-phases] [--no-scaling] [--no-churn] [--no-settings]
//             [--make-installation DIR [FILES|churn]] [benchmark flags]
//
// --binary measures another build of the program (an older one, for figures
// before and after a change). --make-installation leaves an installation in
// DIR (which must not exist; of FILES files, or the churn case's) and prints
// how to run the program on it.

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
constexpr auto kChurnStep = std::chrono::milliseconds(20);

struct Options {
  int pairs = 9;
  std::vector<int> sizes = {2000, 20000, 100000, 200000};
  int churn_pairs = 7;
  std::string binary = VORLANE_BINARY;
  bool phases = true, scaling = true, churn = true, settings = true;
  std::string make_installation;
  int make_files = kStandardShape.files;
  bool make_churn_shape = false;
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

struct Row {
  int files = 0;
  int pairs = 0;
  double run_ms = 0, floor_ms = 0, find_ms = 0;
  double run_mib = 0, floor_mib = 0, find_mib = 0;
  double x_floor = 0, x_floor_low = 0, x_floor_high = 0, x_find = 0;
};

Row MeasureSize(const Options& options, int files) {
  AreaShape shape = kStandardShape;
  shape.files = files;
  std::printf("generating %d files...\n", files);
  std::fflush(stdout);
  Area area(shape, AreaFolder(std::to_string(files)));
  area.Activate();
  // One of each first, unmeasured: the page cache holds the tree and the
  // programs alike.
  RunBinary(area, options.binary);
  RunFloor(area);
  RunFind(area);

  Row row;
  row.files = files;
  row.pairs = options.pairs;
  std::vector<double> run, floor, find, ratio, ratio_find;
  long run_peak = 0, floor_peak = 0, find_peak = 0;
  for (int pair = 0; pair < options.pairs; ++pair) {
    ChildRun r, f;
    if (pair % 2 == 0) {
      f = RunFloor(area);
      r = RunBinary(area, options.binary);
    } else {
      r = RunBinary(area, options.binary);
      f = RunFloor(area);
    }
    const ChildRun w = RunFind(area);
    run.push_back(r.seconds);
    floor.push_back(f.seconds);
    find.push_back(w.seconds);
    ratio.push_back(r.seconds / f.seconds);
    ratio_find.push_back(r.seconds / w.seconds);
    run_peak = std::max(run_peak, r.peak_kb);
    floor_peak = std::max(floor_peak, f.peak_kb);
    find_peak = std::max(find_peak, w.peak_kb);
  }
  row.run_ms = Median(run) * 1000;
  row.floor_ms = Median(floor) * 1000;
  row.find_ms = Median(find) * 1000;
  row.run_mib = MiB(run_peak);
  row.floor_mib = MiB(floor_peak);
  row.find_mib = MiB(find_peak);
  row.x_floor = Median(ratio);
  row.x_floor_low = *std::min_element(ratio.begin(), ratio.end());
  row.x_floor_high = *std::max_element(ratio.begin(), ratio.end());
  row.x_find = Median(ratio_find);
  std::printf("  work_floor: %s", FloorReport(area).c_str());
  return row;
}

void ScalingTable(const Options& options) {
  std::printf(
      "\nScaling: 15000 labels, 130 folders; medians of %d interleaved pairs (floor and run in turn, find "
      "after them)\nload average at start: %s\n",
      options.pairs, LoadAverage().c_str());
  std::vector<Row> rows;
  for (int files : options.sizes) rows.push_back(MeasureSize(options, files));
  std::printf("load average at end: %s\n\n", LoadAverage().c_str());
  std::printf("%8s | %9s %8s | %9s %8s | %9s %8s | %-20s | %6s\n", "files", "run ms", "run MiB", "floor ms",
              "floor MiB", "find ms", "find MiB", "x_floor (low..high)", "x_find");
  for (const Row& row : rows) {
    char range[32];
    std::snprintf(range, sizeof range, "%.2f (%.2f..%.2f)", row.x_floor, row.x_floor_low, row.x_floor_high);
    std::printf("%8d | %9.1f %8.2f | %9.1f %8.2f | %9.1f %8.2f | %-20s | %6.2f\n", row.files, row.run_ms, row.run_mib,
                row.floor_ms, row.floor_mib, row.find_ms, row.find_mib, range, row.x_find);
  }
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

std::vector<int> Sizes(std::string_view text) {
  std::vector<int> sizes;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    sizes.push_back(std::atoi(std::string(text.substr(0, comma)).c_str()));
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
