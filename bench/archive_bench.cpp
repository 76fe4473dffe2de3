// Listing the members of 2000 ZIP and 2000 LZH archives: with our archive
// reader (through the emulated DOS, at most 128 bytes read per member) and,
// for comparison, with libarchive reading the same files from the host.
// The archives are generated once: 12 stored members of 1 to 4 KB each.

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "describe/archive_reader.h"
#include "platform/dos/dos.h"

namespace vorlane {
namespace {

constexpr int kArchives = 2000;
constexpr int kMembers = 12;

void PutWord(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void PutDoubleWord(std::string& out, uint32_t value) {
  PutWord(out, value);
  PutWord(out, value >> 16);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint16_t Crc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = static_cast<uint16_t>((crc >> 1) ^ (0xA001u & (0u - (crc & 1u))));
  }
  return crc;
}

struct Member {
  std::string name;
  std::string data;
};

std::vector<Member> MembersOf(int archive) {
  std::vector<Member> members;
  for (int m = 0; m < kMembers; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "DOCS/FILE%02d%02d.TXT", archive % 100, m);
    const size_t size = 1024 + static_cast<size_t>((archive * 7 + m * 131) % 3072);
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('A' + (i * 31 + m) % 26);
    members.push_back({name, data});
  }
  return members;
}

std::string Zip(const std::vector<Member>& members) {
  constexpr uint32_t kTime = (44u << 25) | (1u << 21) | (2u << 16);
  std::string out;
  std::string central;
  for (const Member& m : members) {
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = Crc32(m.data);
    const uint32_t size = static_cast<uint32_t>(m.data.size());
    const uint32_t name = static_cast<uint32_t>(m.name.size());
    out += "PK\x03\x04";
    for (uint32_t w : {10u, 0u, 0u}) PutWord(out, w);
    for (uint32_t d : {kTime, crc, size, size}) PutDoubleWord(out, d);
    PutWord(out, name);
    PutWord(out, 0);
    out += m.name + m.data;
    central += "PK\x01\x02";
    for (uint32_t w : {10u, 10u, 0u, 0u}) PutWord(central, w);
    for (uint32_t d : {kTime, crc, size, size}) PutDoubleWord(central, d);
    for (uint32_t w : {name, 0u, 0u, 0u, 0u}) PutWord(central, w);
    PutDoubleWord(central, 0);
    PutDoubleWord(central, offset);
    central += m.name;
  }
  const uint32_t central_offset = static_cast<uint32_t>(out.size());
  out += central + "PK\x05\x06";
  for (uint32_t w : {0u, 0u, static_cast<uint32_t>(members.size()), static_cast<uint32_t>(members.size())}) {
    PutWord(out, w);
  }
  PutDoubleWord(out, static_cast<uint32_t>(central.size()));
  PutDoubleWord(out, central_offset);
  PutWord(out, 0);
  return out;
}

// Level-1 headers with the names in DOS form, method -lh0-.
std::string Lzh(const std::vector<Member>& members) {
  std::string out;
  for (const Member& m : members) {
    std::string name = m.name;
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    std::string h = "-lh0-";
    PutDoubleWord(h, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(h, static_cast<uint32_t>(m.data.size()));
    PutDoubleWord(h, (44u << 25) | (1u << 21) | (2u << 16));
    h.push_back(0x20);
    h.push_back(1);
    h.push_back(static_cast<char>(name.size()));
    h += name;
    PutWord(h, Crc16(m.data));
    h.push_back('M');
    PutWord(h, 0);
    uint8_t sum = 0;
    for (unsigned char c : h) sum = static_cast<uint8_t>(sum + c);
    out.push_back(static_cast<char>(h.size()));
    out.push_back(static_cast<char>(sum));
    out += h + m.data;
  }
  out.push_back('\0');
  return out;
}

struct Archives {
  Archives() {
    root = std::filesystem::temp_directory_path() / ("vorlane-archive-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    for (int i = 0; i < kArchives; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "A%04d", i);
      const std::vector<Member> members = MembersOf(i);
      std::ofstream(root / (std::string(name) + ".ZIP"), std::ios::binary) << Zip(members);
      std::ofstream(root / (std::string(name) + ".LZH"), std::ios::binary) << Lzh(members);
      names.push_back(name);
    }
  }
  ~Archives() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
  std::vector<std::string> names;
};

const Archives& TheArchives() {
  static const Archives archives;
  return archives;
}

void ListWithReader(benchmark::State& state, const char* extension) {
  const Archives& archives = TheArchives();
  DriveMap drives;
  drives.Map('C', archives.root.string());
  Clock clock;
  Dos dos(std::move(drives), clock);
  int64_t members = 0;
  for (auto _ : state) {
    for (const std::string& name : archives.names) {
      ArchiveReader reader(dos);
      int16_t error = 0;
      reader.FindFirstMember("C:\\" + name + extension, "*.*", error);
      if (error != 0) state.SkipWithError("not listed");
      while (error == 0) {
        benchmark::DoNotOptimize(reader.CurrentMemberName());
        ++members;
        reader.FindNextMember(error);
      }
      reader.CloseArchive();
    }
  }
  state.counters["members"] = benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsRate);
}

void ListWithLibarchive(benchmark::State& state, const char* extension) {
  const Archives& archives = TheArchives();
  int64_t members = 0;
  for (auto _ : state) {
    for (const std::string& name : archives.names) {
      archive* a = archive_read_new();
      archive_read_support_format_zip(a);
      archive_read_support_format_lha(a);
      const std::string path = (archives.root / (name + extension)).string();
      if (archive_read_open_filename(a, path.c_str(), 16384) != ARCHIVE_OK) state.SkipWithError("not opened");
      archive_entry* entry = nullptr;
      while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        benchmark::DoNotOptimize(archive_entry_pathname(entry));
        ++members;
      }
      archive_read_free(a);
    }
  }
  state.counters["members"] = benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsRate);
}

void BM_ZipWithReader(benchmark::State& state) { ListWithReader(state, ".ZIP"); }
void BM_ZipWithLibarchive(benchmark::State& state) { ListWithLibarchive(state, ".ZIP"); }
void BM_LzhWithReader(benchmark::State& state) { ListWithReader(state, ".LZH"); }
void BM_LzhWithLibarchive(benchmark::State& state) { ListWithLibarchive(state, ".LZH"); }

BENCHMARK(BM_ZipWithReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipWithLibarchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhWithReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhWithLibarchive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane
