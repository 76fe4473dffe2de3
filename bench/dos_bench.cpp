// The DOS services on the listing pass's hot path: searching a directory of
// many files and opening each one by its DOS name, as the describers do.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/dos/dos_files.h"

namespace vorlane {
namespace {

struct Area {
  explicit Area(int files) {
    root = std::filesystem::temp_directory_path() / ("vorlane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "yapp" / "util");
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "file%04d.zip", i);
      std::ofstream(root / "yapp" / "util" / name) << "PK\x03\x04 some bytes of a member header";
      if (i % 10 == 0) std::ofstream(root / "yapp" / "util" / ("long file name " + std::to_string(i) + ".txt")) << "x";
    }
  }
  ~Area() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

void BM_SearchAndOpenEveryFile(benchmark::State& state) {
  Area area(static_cast<int>(state.range(0)));
  DriveMap drives;
  drives.Map('C', area.root.string());
  Clock clock;
  Dos dos(std::move(drives), clock);
  for (auto _ : state) {
    SearchRec rec;
    int found = 0;
    for (DosError e = dos.FindFirst("C:\\YAPP\\UTIL\\*.*", kAttrArchive, rec); e == DosError::None;
         e = dos.FindNext(rec)) {
      ByteFile file(dos);
      if (file.Open("C:\\YAPP\\UTIL\\" + rec.name, FileAccess::Read) == DosError::None) {
        uint8_t header[11];
        size_t got = 0;
        IgnoreDosError(file.Read(header, got));  // what it read is what is measured
        benchmark::DoNotOptimize(got);
      }
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchAndOpenEveryFile)->Arg(100)->Arg(2000);

}  // namespace
}  // namespace vorlane
