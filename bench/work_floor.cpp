// The physical minimum of a run's work, as the yardstick of `make bench`:
// what no implementation of the run can leave out, done the plainest way.
//
//   work_floor LABELS NEW_LABELS LIST LETTER=HOST_DIR...
//
// 1. reads the label file LABELS in one read and sorts its 160-byte records
//    by their Path (the bytes before the first NUL of the first 80), keeping
//    the file order of equal paths;
// 2. stats every label's target once (its YAPP letter's host folder, the
//    rest of the path with "/" for "\"), keeping the records of what exists;
// 3. writes the kept records to NEW_LABELS in one write;
// 4. walks every LETTER's folder and the folders below it, reading each
//    folder's entries to their end (getdents64), and stats every file once,
//    relative to its open folder;
// 5. reads the first 512 bytes of every archive and GIF picture;
// 6. writes one line per file (name, size, date) to LIST.
//
// It prints what it did on standard output. It knows nothing of DOS names,
// aliases or descriptions: what it leaves out, the run has to do on top.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kRecordSize = 160;
constexpr size_t kPathField = 80;
constexpr size_t kHeaderBytes = 512;

struct Counts {
  size_t labels = 0, label_stats = 0, labels_kept = 0;
  size_t folders = 0, getdents_calls = 0, file_stats = 0, files = 0;
  size_t headers_read = 0, header_bytes = 0;
  size_t label_bytes_written = 0, list_bytes_written = 0;
};

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "work_floor: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

std::string ReadWhole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  struct stat st;
  if (fstat(fd, &st) != 0) Fail("cannot stat", path);
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  if (read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("cannot read", path);
  close(fd);
  return bytes;
}

void WriteWhole(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("cannot write", path);
  close(fd);
}

std::string_view PathOf(const std::string& records, size_t index) {
  const char* path = records.data() + index * kRecordSize;
  const void* nul = std::memchr(path, 0, kPathField);
  return {path, nul == nullptr ? kPathField : static_cast<size_t>(static_cast<const char*>(nul) - path)};
}

bool NeedsHeader(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  const std::string_view extension = name.substr(name.size() - 3);
  for (std::string_view kind : {"ZIP", "ARJ", "LZH", "ARC", "PAK", "ZOO", "GIF"}) {
    if (extension == kind) return true;
  }
  return false;
}

void Walk(const std::string& folder, Counts& counts, std::string& list) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail("cannot open", folder);
  ++counts.folders;
  std::vector<std::string> below;
  alignas(8) char buffer[32768];
  for (;;) {
    ++counts.getdents_calls;
    const long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got < 0) Fail("cannot read", folder);
    if (got == 0) break;
    for (long at = 0; at < got;) {
      struct Entry {
        uint64_t inode;
        int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
      };
      const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
      at += entry->length;
      const std::string_view name(entry->name);
      if (name == "." || name == "..") continue;
      if (entry->type == DT_DIR) {
        below.push_back(folder + "/" + std::string(name));
        continue;
      }
      struct stat st;
      ++counts.file_stats;
      if (fstatat(dir, entry->name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      ++counts.files;
      tm local{};
      localtime_r(&st.st_mtime, &local);
      char line[320];
      const int length = std::snprintf(line, sizeof line, "%-12.*s %10lld %02d-%02d-%02d\r\n",
                                       static_cast<int>(name.size()), name.data(), static_cast<long long>(st.st_size),
                                       local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
      list.append(line, static_cast<size_t>(std::max(length, 0)));
      if (NeedsHeader(name)) {
        const int file = openat(dir, entry->name, O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        char header[kHeaderBytes];
        const ssize_t n = read(file, header, sizeof header);
        close(file);
        ++counts.headers_read;
        counts.header_bytes += n > 0 ? static_cast<size_t>(n) : 0;
      }
    }
  }
  close(dir);
  for (const std::string& folder_below : below) Walk(folder_below, counts, list);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: work_floor LABELS NEW_LABELS LIST LETTER=HOST_DIR...\n");
    return 2;
  }
  std::string letter_roots[26];
  std::vector<std::string> walked;
  for (int i = 4; i < argc; ++i) {
    const std::string_view spec(argv[i]);
    if (spec.size() < 3 || spec[1] != '=' || spec[0] < 'A' || spec[0] > 'Z') {
      std::fprintf(stderr, "work_floor: not LETTER=HOST_DIR: %s\n", argv[i]);
      return 2;
    }
    letter_roots[spec[0] - 'A'] = std::string(spec.substr(2));
    walked.emplace_back(spec.substr(2));
  }

  Counts counts;
  const std::string records = ReadWhole(argv[1]);
  counts.labels = records.size() / kRecordSize;
  std::vector<uint32_t> order(counts.labels);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return PathOf(records, a) < PathOf(records, b); });

  std::string kept;
  kept.reserve(records.size());
  std::string host;
  for (uint32_t index : order) {
    const std::string_view path = PathOf(records, index);
    if (path.size() < 4 || path[1] != ':' || path[0] < 'A' || path[0] > 'Z') continue;
    const std::string& root = letter_roots[path[0] - 'A'];
    if (root.empty()) continue;
    host.assign(root);
    for (char c : path.substr(2)) host.push_back(c == '\\' ? '/' : c);
    struct stat st;
    ++counts.label_stats;
    if (stat(host.c_str(), &st) != 0) continue;
    ++counts.labels_kept;
    kept.append(records, index * kRecordSize, kRecordSize);
  }
  WriteWhole(argv[2], kept);
  counts.label_bytes_written = kept.size();

  std::string list;
  for (const std::string& folder : walked) Walk(folder, counts, list);
  WriteWhole(argv[3], list);
  counts.list_bytes_written = list.size();

  std::printf(
      "labels %zu: %zu stats, %zu kept, %zu bytes written; folders %zu: %zu getdents64; files %zu: %zu stats; "
      "headers %zu: %zu bytes read; list %zu bytes written\n",
      counts.labels, counts.label_stats, counts.labels_kept, counts.label_bytes_written, counts.folders,
      counts.getdents_calls, counts.files, counts.file_stats, counts.headers_read, counts.header_bytes,
      counts.list_bytes_written);
  return 0;
}
