// What a hostile upload costs the descriptions behind the settings
// ArchiveText and MoreArchives: each archive described as the listing pass
// describes a file without a label, through the emulated DOS, until the
// readers' caps end it. One iteration is one archive described.
//
//   MILLION.TGZ  a tar of a million empty members, gzip'ed (about 10 MB,
//                512 MB unpacked)
//   HUGE.TGZ     a tar whose first member announces 4 GB (its data cut
//                short), then a FILE_ID.DIZ, gzip'ed
//   SPARSE.TAR   a 4 GB sparse file in a tar (GNU tar -S), then a DIZ
//   BOMB.TBZ     64 MB of zeros in a tar, bzip2'ed (a few KB), then a DIZ
//   EMPTIES.ZIP  4 million empty ZIP members chained 31 bytes apart, no
//                central directory: the local-header walk
//   WIDE.ZIP     a central directory of 100000 entries, the DIZ the last
//   ORDINARY.TGZ for comparison: a program and its DIZ, read (what the
//                hostile ones cost beyond it is what they cost)
//
// Counters: rss_growth_KB, how much the resident memory grew while one
// archive was described, measured in a child forked for it (a fork starts
// from its parent's high-water mark, so the growth is the describing's own);
// bytes_on_disk.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "chained_archives.h"
#include "filelist/better_description.h"
#include "run/run.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

// A ustar header for a regular file of that name and size.
std::string TarHeader(const std::string& name, uint64_t size) {
  std::string header(512, '\0');
  header.replace(0, name.size(), name);
  std::snprintf(header.data() + 100, 8, "%07o", 0644);
  std::snprintf(header.data() + 108, 8, "%07o", 0);
  std::snprintf(header.data() + 116, 8, "%07o", 0);
  std::snprintf(header.data() + 124, 12, "%011llo", static_cast<unsigned long long>(size));
  std::snprintf(header.data() + 136, 12, "%011o", 0);
  header[156] = '0';
  header.replace(257, 6, std::string("ustar\0", 6));
  header.replace(263, 2, "00");
  header.replace(148, 8, "        ");
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  std::snprintf(header.data() + 148, 8, "%06o", sum);
  header[155] = ' ';
  return header;
}

const std::string kDiz = "HOSTILE - you never get here\r\n";

std::string DizMember() { return TarHeader("FILE_ID.DIZ", kDiz.size()) + kDiz + std::string(512 - kDiz.size(), '\0'); }

bool WriteGzip(const fs::path& path, const std::function<bool(gzFile)>& body) {
  gzFile out = gzopen(path.c_str(), "wb1");
  if (out == nullptr) return false;
  const bool written = body(out);
  return gzclose(out) == Z_OK && written;
}

bool Put(gzFile out, const std::string& bytes) {
  return gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

struct HostileArchives {
  HostileArchives() {
    root = fs::temp_directory_path() / ("vorlane-hostile-description-bench-" + std::to_string(getpid()));
    fs::create_directories(root);
    // Made in a child, so that this process stays small and the children
    // that measure start from a low high-water mark.
    const pid_t child = fork();
    if (child == 0) _exit(Make() ? 0 : 1);
    int status = 0;
    written = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~HostileArchives() { fs::remove_all(root); }

  bool Make() const {
    bool ok = WriteGzip(root / "MILLION.TGZ", [&](gzFile out) {
      std::string name = "M";
      for (int i = 0; i < 1'000'000; ++i) {
        name.resize(1);
        name += std::to_string(i);
        if (!Put(out, TarHeader(name, 0))) return false;
      }
      return Put(out, DizMember()) && Put(out, std::string(1024, '\0'));
    });
    ok = ok && WriteGzip(root / "HUGE.TGZ", [&](gzFile out) {
           return Put(out, TarHeader("HUGE.BIN", 4ull << 30)) && Put(out, std::string(64 * 1024, 'h')) &&
                  Put(out, DizMember());
         });
    const std::string dir = root.string();
    ok = ok && Shell("cd '" + dir + "' && printf '" + "HOSTILE\\r\\n" +
                     "' > FILE_ID.DIZ && truncate -s 4G HOLE.BIN && "
                     "tar cSf SPARSE.TAR HOLE.BIN FILE_ID.DIZ && rm HOLE.BIN && head -c 64M /dev/zero > ZEROS.BIN && "
                     "tar cf - ZEROS.BIN FILE_ID.DIZ | bzip2 -9 > BOMB.TBZ && rm ZEROS.BIN FILE_ID.DIZ");
    ok = ok && WriteGzip(root / "ORDINARY.TGZ", [&](gzFile out) {
           return Put(out, TarHeader("PROG.EXE", 4)) && Put(out, std::string(512, 'p')) && Put(out, DizMember()) &&
                  Put(out, std::string(1024, '\0'));
         });
    ok = ok && testing::ChainedZip(4'000'000).WriteTo((root / "EMPTIES.ZIP").string());
    // A central directory of 100000 entries (of no members), the DIZ's last.
    std::string wide;
    auto put = [&wide](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) wide += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    constexpr uint32_t kEntries = 100'000;
    for (uint32_t i = 0; i < kEntries; ++i) {
      std::string name = "FILE_ID.DIZ";
      if (i + 1 != kEntries) name.assign("M").append(std::to_string(i));
      wide += "PK\x01\x02";
      put(0, 24);
      put(static_cast<uint32_t>(name.size()), 2);
      put(0, 16);
      wide += name;
    }
    const auto directory_size = static_cast<uint32_t>(wide.size());
    wide += "PK\x05\x06";
    put(0, 4);
    put(0xFFFF, 2);
    put(0xFFFF, 2);
    put(directory_size, 4);
    put(0, 6);
    std::FILE* out = std::fopen((root / "WIDE.ZIP").c_str(), "wb");
    ok = ok && out != nullptr && std::fwrite(wide.data(), 1, wide.size(), out) == wide.size();
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    return ok;
  }

  fs::path root;
  bool written = false;
};

const HostileArchives& TheArchives() {
  static const HostileArchives archives;
  return archives;
}

struct Describer {
  explicit Describer(const fs::path& root) : machine(Options(root)), run(machine) {
    run.state.DefaultDescription = "No description";
    run.state.Setting.ArchiveText = true;
    run.state.Setting.MoreArchives = true;
  }
  static MachineOptions Options(const fs::path& root) {
    MachineOptions options;
    options.drives.Map('C', root.string());
    return options;
  }
  Machine machine;
  Run run;
};

// The growth of the resident high-water mark while one child describes the
// archive once.
long RssGrowthKb(const std::string& path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    Describer describer(TheArchives().root);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    benchmark::DoNotOptimize(BetterDescription(describer.run, path));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const long growth = after.ru_maxrss - before.ru_maxrss;
    _exit(write(pipe_ends[1], &growth, sizeof growth) == sizeof growth ? 0 : 1);
  }
  close(pipe_ends[1]);
  long growth = -1;
  if (read(pipe_ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(pipe_ends[0]);
  waitpid(child, nullptr, 0);
  return growth;
}

void Describe(benchmark::State& state, const char* name) {
  const HostileArchives& archives = TheArchives();
  if (!archives.written) {
    state.SkipWithError("the archives could not be made");
    return;
  }
  const std::string path = std::string("C:\\") + name;
  Describer describer(archives.root);
  for (auto _ : state) benchmark::DoNotOptimize(BetterDescription(describer.run, path));
  state.counters["rss_growth_KB"] = static_cast<double>(RssGrowthKb(path));
  state.counters["bytes_on_disk"] = static_cast<double>(fs::file_size(archives.root / name));
}

void BM_TgzOfAMillionMembers(benchmark::State& state) { Describe(state, "MILLION.TGZ"); }
void BM_TgzWithA4GbMember(benchmark::State& state) { Describe(state, "HUGE.TGZ"); }
void BM_TarWithA4GbSparseFile(benchmark::State& state) { Describe(state, "SPARSE.TAR"); }
void BM_Bzip2BombInATar(benchmark::State& state) { Describe(state, "BOMB.TBZ"); }
void BM_ZipOfFourMillionMembersForItsDiz(benchmark::State& state) { Describe(state, "EMPTIES.ZIP"); }
void BM_ZipDirectoryOfAHundredThousand(benchmark::State& state) { Describe(state, "WIDE.ZIP"); }

void BM_OrdinaryTgzForComparison(benchmark::State& state) { Describe(state, "ORDINARY.TGZ"); }

BENCHMARK(BM_OrdinaryTgzForComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgzOfAMillionMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgzWithA4GbMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TarWithA4GbSparseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bzip2BombInATar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipOfFourMillionMembersForItsDiz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipDirectoryOfAHundredThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
