// The minimum of a run's work, as the yardstick of `make bench`: what no
// implementation of the run can leave out, done the plainest way.
//
//   work_floor LABELS NEW_LABELS LIST LETTER=HOST_DIR...
//
// 1. reads the label file LABELS in one read and sorts its 160-byte records
//    by their Path (the bytes before the first NUL of the first 80), keeping
//    the file order of equal paths;
// 2. stats every label's target once, relative to its YAPP letter's open
//    host folder (the rest of the path with "/" for "\"), keeping the
//    records of what exists; a kept label of a folder puts that folder in
//    the directory table (up to 129 of them), beside each letter's root;
// 3. reads each folder of the table to its end once (getdents64); the
//    folders below the table's first folders that the table does not hold
//    join it (as the program's unlabelled folders do) and are read once too;
// 4. for each folder of the table, in path order, and each of its files:
//    one stat relative to the open folder, one lookup of its path among the
//    sorted labels; an unlabelled archive or GIF has its first 512 bytes
//    read and a description made from them, any other unlabelled file gets
//    the default text; each unlabelled file gets a new label record, up to
//    the label file's limit;
// 5. writes the kept and new label records to NEW_LABELS in one write, and
//    the list (a head per folder, a line per file with name, size, date and
//    description) to LIST in one write.
//
// What the program does on top, that this leaves out: DOS names (the
// upper-cased 8.3 names, aliases of long names, CP437), the walk through an
// archive's member headers (the notable member, 512 KiB and 4096 headers
// at most), the backups of the label file and its rename into place, the
// flushes of the label file and the list to the disk, the debug log and the
// run log, the screens, and the lists beside the main one. Where it reads
// more than the program would, it is no floor; where it reads less, the
// program's extra is what those steps cost.
//
// It prints what it did on standard output.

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
constexpr size_t kTextOffset = 80, kTextField = 40;
constexpr size_t kHeaderBytes = 512;
constexpr size_t kTableFolders = 130, kLabelledFolders = 129;
constexpr size_t kNewLabelLimit = 14900;
constexpr std::string_view kDefaultText = "No description available";

struct Counts {
  size_t labels = 0, label_stats = 0, labels_kept = 0, labels_added = 0;
  size_t folders = 0, getdents_calls = 0, file_stats = 0, files = 0, lookups = 0;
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

std::string_view Field(const char* record, size_t offset, size_t size) {
  const char* field = record + offset;
  const void* nul = std::memchr(field, 0, size);
  return {field, nul == nullptr ? size : static_cast<size_t>(static_cast<const char*>(nul) - field)};
}

std::string_view PathOf(const std::string& records, size_t index) {
  return Field(records.data() + index * kRecordSize, 0, kPathField);
}

bool NeedsHeader(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  const std::string_view extension = name.substr(name.size() - 3);
  for (std::string_view kind : {"ZIP", "ARJ", "LZH", "ARC", "PAK", "ZOO", "GIF"}) {
    if (extension == kind) return true;
  }
  return false;
}

// What 512 bytes of a file's head give: a GIF's version and screen, or an
// archive's first member name (where its header has one at a known place).
std::string HeaderDescription(std::string_view name, const char* head, size_t got) {
  const std::string_view bytes(head, got);
  if (name.ends_with("GIF")) {
    if (got < 10 || !bytes.starts_with("GIF")) return std::string(kDefaultText);
    const unsigned width = static_cast<uint8_t>(head[6]) | static_cast<uint8_t>(head[7]) << 8;
    const unsigned height = static_cast<uint8_t>(head[8]) | static_cast<uint8_t>(head[9]) << 8;
    return "GIF picture " + std::string(bytes.substr(3, 3)) + " " + std::to_string(width) + "x" +
           std::to_string(height);
  }
  if (got >= 30 && bytes.starts_with("PK\3\4")) {
    const size_t length = static_cast<uint8_t>(head[26]) | static_cast<uint8_t>(head[27]) << 8;
    return "Archive with " + std::string(bytes.substr(30, std::min(length, got - 30)));
  }
  return "Archive";
}

struct Label {
  std::string_view path;  // as stored: "A:\UTIL0\PKT5.ZIP"
  std::string_view text;
};

struct Folder {
  std::string host;  // its host path
  std::string yapp;  // its label path: "A:\UTIL0"; "A:" for a root
  std::string_view text;
};

struct Entry {
  std::string name;
  bool is_directory;
};

std::vector<Entry> ReadFolder(int dir, const std::string& host, Counts& counts) {
  ++counts.folders;
  std::vector<Entry> entries;
  alignas(8) char buffer[32768];
  for (;;) {
    ++counts.getdents_calls;
    const long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got < 0) Fail("cannot read", host);
    if (got == 0) break;
    for (long at = 0; at < got;) {
      struct Dirent {
        uint64_t inode;
        int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
      };
      const auto* entry = reinterpret_cast<const Dirent*>(buffer + at);
      at += entry->length;
      if (entry->name[0] == '.') continue;
      entries.push_back({entry->name, entry->type == DT_DIR});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: work_floor LABELS NEW_LABELS LIST LETTER=HOST_DIR...\n");
    return 2;
  }
  std::string letter_roots[26];
  int letter_fds[26];
  std::fill(std::begin(letter_fds), std::end(letter_fds), -1);
  std::vector<Folder> table;
  for (int i = 4; i < argc; ++i) {
    const std::string_view spec(argv[i]);
    if (spec.size() < 3 || spec[1] != '=' || spec[0] < 'A' || spec[0] > 'Z') {
      std::fprintf(stderr, "work_floor: not LETTER=HOST_DIR: %s\n", argv[i]);
      return 2;
    }
    const int letter = spec[0] - 'A';
    letter_roots[letter] = std::string(spec.substr(2));
    letter_fds[letter] = open(letter_roots[letter].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (letter_fds[letter] < 0) Fail("cannot open", letter_roots[letter]);
    table.push_back({letter_roots[letter], std::string(1, spec[0]) + ":", "ROOT"});
  }

  Counts counts;
  const std::string records = ReadWhole(argv[1]);
  counts.labels = records.size() / kRecordSize;
  std::vector<uint32_t> order(counts.labels);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return PathOf(records, a) < PathOf(records, b); });

  std::string labels_out;
  labels_out.reserve(records.size() + kRecordSize * 1024);
  std::vector<Label> file_labels;
  file_labels.reserve(counts.labels);
  std::string rest;
  size_t labelled_folders = 0;
  for (uint32_t index : order) {
    const std::string_view path = PathOf(records, index);
    if (path.size() < 4 || path[1] != ':' || path[0] < 'A' || path[0] > 'Z') continue;
    const int fd = letter_fds[path[0] - 'A'];
    if (fd < 0 || path.find("\\.") != std::string_view::npos) continue;
    rest.clear();
    for (char c : path.substr(3)) rest.push_back(c == '\\' ? '/' : c);
    struct stat st;
    ++counts.label_stats;
    if (fstatat(fd, rest.c_str(), &st, 0) != 0) continue;
    ++counts.labels_kept;
    labels_out.append(records, index * kRecordSize, kRecordSize);
    const std::string_view text = Field(records.data() + index * kRecordSize, kTextOffset, kTextField);
    if (S_ISDIR(st.st_mode)) {
      if (labelled_folders++ < kLabelledFolders) {
        table.push_back({letter_roots[path[0] - 'A'] + "/" + rest, std::string(path), text});
      }
    } else {
      file_labels.push_back({path, text});
    }
  }

  // The folders below the table's own that it does not hold yet.
  std::vector<std::vector<Entry>> entries_of(table.size());
  const size_t searched = table.size();
  std::vector<int> fds;
  for (size_t i = 0; i < searched; ++i) {
    const int dir = open(table[i].host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) Fail("cannot open", table[i].host);
    fds.push_back(dir);
    entries_of[i] = ReadFolder(dir, table[i].host, counts);
    for (const Entry& entry : entries_of[i]) {
      if (!entry.is_directory || table.size() >= kTableFolders) continue;
      const std::string host = table[i].host + "/" + entry.name;
      bool listed = false;
      for (size_t j = 0; j < searched && !listed; ++j) listed = table[j].host == host;
      if (!listed) table.push_back({host, table[i].yapp + "\\" + entry.name, "Unlabeled directory"});
    }
  }
  entries_of.resize(table.size());
  std::vector<size_t> listing_order(table.size());
  std::iota(listing_order.begin(), listing_order.end(), size_t{0});
  std::sort(listing_order.begin(), listing_order.end(),
            [&](size_t a, size_t b) { return table[a].yapp < table[b].yapp; });

  std::string list;
  std::string path;
  size_t records_now = labels_out.size() / kRecordSize;
  for (size_t i : listing_order) {
    const Folder& folder = table[i];
    int dir = i < fds.size() ? fds[i] : open(folder.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) Fail("cannot open", folder.host);
    if (i >= searched) entries_of[i] = ReadFolder(dir, folder.host, counts);
    list += "\r\n" + folder.yapp + " " + std::string(folder.text) + "\r\n\r\n";
    for (const Entry& entry : entries_of[i]) {
      if (entry.is_directory) continue;
      struct stat st;
      ++counts.file_stats;
      if (fstatat(dir, entry.name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      ++counts.files;
      path = folder.yapp;
      path += '\\';
      path += entry.name;
      ++counts.lookups;
      const auto found = std::lower_bound(file_labels.begin(), file_labels.end(), path,
                                          [](const Label& label, const std::string& p) { return label.path < p; });
      std::string description;
      if (found != file_labels.end() && found->path == path) {
        description = found->text;
      } else {
        description = kDefaultText;
        if (NeedsHeader(entry.name)) {
          const int file = openat(dir, entry.name.c_str(), O_RDONLY | O_CLOEXEC);
          if (file >= 0) {
            char header[kHeaderBytes];
            const ssize_t n = read(file, header, sizeof header);
            close(file);
            ++counts.headers_read;
            const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
            counts.header_bytes += got;
            description = HeaderDescription(entry.name, header, got);
          }
        }
        if (records_now < kNewLabelLimit) {
          char record[kRecordSize] = {};
          std::memcpy(record, path.data(), std::min(path.size(), kPathField - 1));
          std::memcpy(record + kTextOffset, description.data(), std::min(description.size(), kTextField - 1));
          labels_out.append(record, kRecordSize);
          ++records_now;
          ++counts.labels_added;
        }
      }
      tm local{};
      localtime_r(&st.st_mtime, &local);
      char line[320];
      const int length = std::snprintf(line, sizeof line, "%-12s %10lld %02d-%02d-%02d %s\r\n", entry.name.c_str(),
                                       static_cast<long long>(st.st_size), local.tm_mon + 1, local.tm_mday,
                                       local.tm_year % 100, description.c_str());
      list.append(line, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1)));
    }
    entries_of[i] = {};
    close(dir);
  }
  WriteWhole(argv[2], labels_out);
  counts.label_bytes_written = labels_out.size();
  WriteWhole(argv[3], list);
  counts.list_bytes_written = list.size();

  std::printf(
      "labels %zu: %zu stats, %zu kept, %zu added, %zu bytes written; folders %zu: %zu getdents64; files %zu: %zu "
      "stats, %zu lookups; headers %zu: %zu bytes read; list %zu bytes written\n",
      counts.labels, counts.label_stats, counts.labels_kept, counts.labels_added, counts.label_bytes_written,
      counts.folders, counts.getdents_calls, counts.files, counts.file_stats, counts.lookups, counts.headers_read,
      counts.header_bytes, counts.list_bytes_written);
  return 0;
}
