// What a hostile archive costs the listing pass: a ZOO of 10 million entries
// chained 10 bytes apart (100 MB) and a ZIP of 4 million empty members
// (124 MB), real files on the disk, each described as the listing pass
// describes an archive without a label: walked through the emulated DOS
// until the walk's caps end it. One iteration is one archive described.
//
// The kinds libarchive reads, described as the descriptions behind
// ArchiveText and MoreArchives describe them (the text packed in, then the
// members), beside an ordinary one:
//
//   SOLID.7Z     a solid 7z (the real 7z, fastest method) whose DESC.SDI
//                comes first, then 2 GiB of zeros in 32 members, then a
//                FILE_ID.DIZ: about 450 KB on the disk
//   SOLID.RAR    a solid RAR (written byte by byte: Debian has no RAR
//                packer, so its members are stored) whose DESC.SDI comes
//                first, then 200 members of 64 KiB (0.BIN, 1.BIN, ...), then a FILE_ID.DIZ
//   ORDINARY.7Z  a program and its FILE_ID.DIZ
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chained_archives.h"
#include "describe/archive_description.h"
#include "filelist/better_description.h"
#include "run/run.h"

namespace vorlane {
namespace {

using namespace std::string_literals;

// A RAR block (RAR 1.5 to 4.x): the low 16 bits of the CRC-32 of its bytes
// from the type on, then those bytes.
std::string RarBlock(uint8_t type, uint16_t flags, const std::string& body) {
  std::string header;
  auto put = [&header](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(type, 1);
  put(flags, 2);
  put(static_cast<uint32_t>(7 + body.size()), 2);
  header += body;
  const auto crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(header.size())));
  return std::string{static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8 & 0xFF)} + header;
}

// A stored member of a solid RAR (8000h: data follows; 0010h: solid, for
// every member after the first).
std::string RarMember(const std::string& name, const std::string& data, bool first) {
  std::string body;
  auto put = [&body](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) body += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  const auto size = static_cast<uint32_t>(data.size());
  put(size, 4);  // packed
  put(size, 4);  // unpacked
  put(0, 1);     // MS-DOS
  put(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), size)), 4);
  put(0x58210000, 4);  // 2024-01-01
  put(20, 1);          // version 2.0
  put(0x30, 1);        // stored
  put(static_cast<uint32_t>(name.size()), 2);
  put(0x20, 4);
  body += name;
  return RarBlock(0x74, static_cast<uint16_t>(0x8000 | (first ? 0 : 0x0010)), body) + data;
}

bool WriteSolidRar(const std::filesystem::path& path) {
  std::string rar = "Rar!\x1a\x07\x00"s;
  rar += RarBlock(0x73, 0x0008, std::string(6, '\0'));  // the archive header: solid
  rar += RarMember("DESC.SDI", "SOLID RAR - the first description\r\n", true);
  const std::string member(64 * 1024, 'm');
  for (int i = 0; i < 200; ++i) rar += RarMember(std::to_string(i).append(".BIN"), member, false);
  rar += RarMember("FILE_ID.DIZ", "HOSTILE - you never get here\r\n", false);
  rar += RarBlock(0x7B, 0x4000, "");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(rar.data(), 1, rar.size(), out) == rar.size();
  return std::fclose(out) == 0 && written;
}

// The 7z files, by the real 7z; its members are sparse files (no room on
// the disk), zeros to 7z.
bool WriteSevenZips(const std::filesystem::path& root) {
  const std::string command =
      "cd '" + root.string() +
      "' && mkdir -p seven/E && cd seven && printf 'SOLID 7Z - the first description\\r\\n' > DESC.SDI && "
      "printf 'HOSTILE - you never get here\\r\\n' > FILE_ID.DIZ && head -c 30000 /dev/urandom > PROG.EXE && "
      "for i in $(seq 1 32); do truncate -s 64M E/$i.BIN; done && "
      "7z a -bd -ms=on -mx=1 ../SOLID.7Z DESC.SDI E FILE_ID.DIZ && 7z a -bd ../ORDINARY.7Z PROG.EXE FILE_ID.DIZ && "
      "cd .. && rm -rf seven";
  return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

struct HostileArchives {
  HostileArchives() {
    root = std::filesystem::temp_directory_path() / ("vorlane-hostile-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    written = testing::ChainedZoo(10'000'000).WriteTo((root / "CHAINED.ZOO").string()) &&
              testing::ChainedZip(4'000'000).WriteTo((root / "EMPTIES.ZIP").string());
    library_kinds_written = WriteSolidRar(root / "SOLID.RAR") && WriteSevenZips(root);
  }
  ~HostileArchives() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
  bool written = false;
  bool library_kinds_written = false;  // needs the real 7z (p7zip-full)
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

// As the listing pass describes a file without a label when ArchiveText and
// MoreArchives are on. Counter: the description's first characters, to
// show which text the walk reached.
void DescribeBetter(benchmark::State& state, const char* name) {
  const HostileArchives& archives = TheArchives();
  if (!archives.library_kinds_written) {
    state.SkipWithError("the 7z and RAR files could not be made (is 7z installed?)");
    return;
  }
  MachineOptions options;
  options.drives.Map('C', archives.root.string());
  Machine machine(std::move(options));
  Run run(machine);
  run.state.DefaultDescription = "No description";
  run.state.Setting.ArchiveText = true;
  run.state.Setting.MoreArchives = true;
  const std::string path = std::string("C:\\") + name;
  std::string description;
  for (auto _ : state) {
    description = BetterDescription(run, path).value_or("");
    benchmark::DoNotOptimize(description);
  }
  state.SetLabel(description.substr(0, description.find_first_of(std::string(" \0", 2))));
}

void BM_SolidSevenZipOfTwoGiB(benchmark::State& state) { DescribeBetter(state, "SOLID.7Z"); }
void BM_SolidRar(benchmark::State& state) { DescribeBetter(state, "SOLID.RAR"); }
void BM_OrdinarySevenZip(benchmark::State& state) { DescribeBetter(state, "ORDINARY.7Z"); }

void BM_ZooOfTenMillionEntries(benchmark::State& state) { Describe(state, "CHAINED.ZOO"); }
void BM_ZipOfFourMillionMembers(benchmark::State& state) { Describe(state, "EMPTIES.ZIP"); }

BENCHMARK(BM_ZooOfTenMillionEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipOfFourMillionMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidSevenZipOfTwoGiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidRar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinarySevenZip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
