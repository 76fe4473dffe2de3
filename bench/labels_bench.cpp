// The sort and compaction of a label file of the largest size the sort takes
// (15000 records, every path existing on disk), beside the floor of that work:
// one plain read and one plain write of the same file and one stat of each
// record's resolved path, since the compaction must look at every path.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "labels/label_record.h"
#include "labels/sort_label_file.h"
#include "platform/exit.h"
#include "platform/machine.h"
#include "run/run.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 100;
constexpr int kFilesPerDirectory = 149;  // with each directory's own label: 15000 records

std::string RecordBytes(const std::string& path, const std::string& label, int32_t number) {
  LabelRecord record;
  SetFieldText(record.Path, path);
  SetFieldText(record.LabelText, label);
  SetFieldText(record.Creator, "SYSOP  ");
  record.Number = number;
  const auto bytes = record.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// Drive C: with C:\FBB\YAPPLBL.DAT and the labelled files below C:\YAPP\.
struct Area {
  Area() {
    root = fs::temp_directory_path() / ("vorlane-labels-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "FBB");
    std::vector<std::string> records;
    for (int d = 0; d < kDirectories; ++d) {
      char dir[16];
      std::snprintf(dir, sizeof dir, "DIR%03d", d);
      fs::create_directories(root / "YAPP" / dir);
      records.push_back(RecordBytes(std::string("A:\\") + dir, "A directory", d));
      host_paths.push_back((root / "YAPP" / dir).string());
      for (int f = 0; f < kFilesPerDirectory; ++f) {
        char file[16];
        std::snprintf(file, sizeof file, "FILE%04d.ZIP", f);
        std::ofstream(root / "YAPP" / dir / file) << "PK";
        records.push_back(RecordBytes(std::string("A:\\") + dir + "\\" + file, "A file", d * 1000 + f));
        host_paths.push_back((root / "YAPP" / dir / file).string());
      }
    }
    std::shuffle(records.begin(), records.end(), std::mt19937(1));
    for (const std::string& record : records) labels += record;
  }
  ~Area() { fs::remove_all(root); }

  std::string Dat() const { return (root / "FBB" / "YAPPLBL.DAT").string(); }
  std::string Old() const { return (root / "FBB" / "YAPPLBL.OLD").string(); }
  std::string New() const { return (root / "FBB" / "YAPPLBL.NEW").string(); }
  void Reset() const {
    fs::remove(Old());
    fs::remove(New());
    std::ofstream(Dat(), std::ios::binary | std::ios::trunc) << labels;
  }

  fs::path root;
  std::string labels;
  std::vector<std::string> host_paths;  // every record's path on the host
};

const Area& TheArea() {
  static const Area area;
  return area;
}

// One plain read and write of the file, one stat per record's path.
void Floor(const Area& area) {
  std::string bytes(area.labels.size(), '\0');
  const int in = open(area.Dat().c_str(), O_RDONLY);
  if (read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(in);
  struct stat st;
  size_t found = 0;
  for (const std::string& path : area.host_paths) found += stat(path.c_str(), &st) == 0;
  const int out = open(area.New().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(out);
  if (found != area.host_paths.size()) std::abort();
}

// A run's machine (no display, nothing cached yet) with the state the sort
// reads.
struct SortRun {
  explicit SortRun(const Area& area) : machine(Options(area)), run(machine) {
    run.state.UserDirPath = "C:\\FBB\\";
    run.state.YappDrives = "C:\\YAPP\\,";
  }
  static MachineOptions Options(const Area& area) {
    MachineOptions options;
    options.drives.Map('C', area.root.string());
    return options;
  }
  void Sort() {
    try {
      SortLabelFile(run);
    } catch (const RunExit&) {
      std::abort();
    }
    if (run.state.FilesCount + run.state.DirCount != 15000) std::abort();
  }
  Machine machine;
  Run run;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_LabelFileFloor(benchmark::State& state) {
  const Area& area = TheArea();
  for (auto _ : state) {
    state.PauseTiming();
    area.Reset();
    state.ResumeTiming();
    Floor(area);
  }
}
BENCHMARK(BM_LabelFileFloor)->Unit(benchmark::kMillisecond);

// The sort's time, with the floor measured in the same iterations and the
// ratio of the two (the goal: within 5 times the floor).
void BM_SortLabelFile(benchmark::State& state) {
  const Area& area = TheArea();
  double sort_seconds = 0, floor_seconds = 0;
  for (auto _ : state) {
    area.Reset();
    auto start = std::chrono::steady_clock::now();
    Floor(area);
    floor_seconds += Seconds(std::chrono::steady_clock::now() - start);
    area.Reset();
    SortRun sort(area);
    start = std::chrono::steady_clock::now();
    sort.Sort();
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    sort_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["floor_ms"] = benchmark::Counter(floor_seconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = sort_seconds / floor_seconds;
}
BENCHMARK(BM_SortLabelFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
