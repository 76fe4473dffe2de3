// What a hostile archive costs the listing pass: a ZOO of 10 million entries
// chained 10 bytes apart (100 MB) and a ZIP of 4 million empty members
// (124 MB), real files on the disk, each described as the listing pass
// describes an archive without a label: walked through the emulated DOS
// until the walk's caps end it. One iteration is one archive described.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "chained_archives.h"
#include "describe/archive_description.h"
#include "run/run.h"

namespace vorlane {
namespace {

struct HostileArchives {
  HostileArchives() {
    root = std::filesystem::temp_directory_path() / ("vorlane-hostile-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    written = testing::ChainedZoo(10'000'000).WriteTo((root / "CHAINED.ZOO").string()) &&
              testing::ChainedZip(4'000'000).WriteTo((root / "EMPTIES.ZIP").string());
  }
  ~HostileArchives() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
  bool written = false;
};

const HostileArchives& TheArchives() {
  static const HostileArchives archives;
  return archives;
}

void Describe(benchmark::State& state, const char* name) {
  const HostileArchives& archives = TheArchives();
  if (!archives.written) {
    state.SkipWithError("no room for the archives");
    return;
  }
  MachineOptions options;
  options.drives.Map('C', archives.root.string());
  Machine machine(std::move(options));
  Run run(machine);
  run.state.DefaultDescription = "No description";
  const std::string path = std::string("C:\\") + name;
  for (auto _ : state) {
    std::optional<std::string> description = ArchiveDescription(run, path);
    benchmark::DoNotOptimize(description);
  }
}

void BM_ZooOfTenMillionEntries(benchmark::State& state) { Describe(state, "CHAINED.ZOO"); }
void BM_ZipOfFourMillionMembers(benchmark::State& state) { Describe(state, "EMPTIES.ZIP"); }

BENCHMARK(BM_ZooOfTenMillionEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipOfFourMillionMembers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
