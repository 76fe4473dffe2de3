#include "filelist/own_size.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr size_t kReadBlock = 4096;
constexpr uint8_t kFirstPrintable = 32;

// The list's size as DOS's directory entry shows it.
uint32_t ListSize(Run& run) {
  SearchRec entry;
  CheckIo(run.machine.dos().FindFirst(run.state.ListPath, kAttrArchive | kAttrReadOnly, entry));
  run.state.ListBytes = entry.size();
  return entry.size();
}

// For each pattern, the position of the first line (a run of bytes of 32
// and above) that holds it, at the pattern's start (-1 when there is none).
// The scan stops as soon as every pattern is found, or at a failed read.
DosError FindInLines(ByteFile& list, const std::vector<std::string>& patterns, std::vector<int64_t>& found) {
  found.assign(patterns.size(), -1);
  size_t missing = patterns.size();
  std::string line;
  uint32_t line_start = 0, position = 0;
  auto look = [&] {
    for (size_t p = 0; p < patterns.size(); ++p) {
      if (found[p] >= 0) continue;
      if (const size_t at = line.find(patterns[p]); at != std::string::npos) {
        found[p] = static_cast<int64_t>(line_start + at);
        --missing;
      }
    }
  };
  std::array<uint8_t, kReadBlock> block;
  while (missing > 0) {
    size_t got = 0;
    if (DosError error = list.Read(block, got); error != DosError::None) return error;
    if (got == 0) {
      look();
      break;
    }
    for (size_t i = 0; i < got && missing > 0; ++i, ++position) {
      if (block[i] >= kFirstPrintable) {
        line += static_cast<char>(block[i]);
        continue;
      }
      look();
      line.clear();
      line_start = position + 1;
    }
  }
  return DosError::None;
}

// Writes each size over its 0; the list is open. The first failure ends it.
DosError WriteSizes(ByteFile& list, const std::vector<ListedSize>& sizes) {
  std::vector<std::string> patterns;
  for (const ListedSize& listed : sizes) patterns.push_back(NameOf(listed.path) + "         0");
  std::vector<int64_t> found;
  if (DosError error = FindInLines(list, patterns, found); error != DosError::None) return error;
  for (size_t p = 0; p < sizes.size(); ++p) {
    if (found[p] < 0) continue;
    // The size ends on the pattern's 0; a size of up to ten digits stays
    // within the blanks before it.
    const std::string size = std::to_string(sizes[p].size);
    const size_t digits = std::min(size.size(), patterns[p].size());
    const uint32_t at = static_cast<uint32_t>(found[p] + static_cast<int64_t>(patterns[p].size() - digits));
    if (DosError error = list.Seek(at); error != DosError::None) return error;
    const std::span<const uint8_t> digits_written(
        reinterpret_cast<const uint8_t*>(size.data()) + (size.size() - digits), digits);
    if (DosError error = list.Write(digits_written); error != DosError::None) return error;
  }
  return DosError::None;
}

}  // namespace

std::string NameOf(std::string_view path) {
  const size_t backslash = path.rfind('\\');
  return std::string(backslash == std::string_view::npos ? path : path.substr(backslash + 1));
}

void PatchOwnSize(Run& run, bool listed) {
  const std::string& list_path = run.state.ListPath;
  const uint32_t size = ListSize(run);
  if (!listed) return;
  ByteFile list(run.machine.dos());
  CheckIo(list.Open(list_path, FileAccess::ReadWrite));
  CheckIo(WriteSizes(list, {{list_path, size}}));
  CheckIo(list.Close());
}

DosError PatchListedSizes(Run& run, std::string_view list_path, const std::vector<ListedSize>& sizes) {
  ByteFile list(run.machine.dos());
  if (DosError error = list.Open(list_path, FileAccess::ReadWrite); error != DosError::None) return error;
  if (DosError error = WriteSizes(list, sizes); error != DosError::None) return error;
  return list.Close();
}

DosError SpliceList(Run& run, std::string_view list_path, uint32_t at, uint32_t size, std::string_view text) {
  ByteFile list(run.machine.dos());
  if (DosError error = list.Open(list_path, FileAccess::ReadWrite); error != DosError::None) return error;
  uint32_t end = 0;
  if (DosError error = list.Size(end); error != DosError::None) return error;
  const uint32_t rest = at + size;  // where what follows begins
  if (rest > end) return DosError::InvalidFunction;
  const auto move = [&](uint32_t from, uint32_t to, std::span<uint8_t> block) {
    size_t got = 0;
    if (DosError error = list.Seek(from); error != DosError::None) return error;
    if (DosError error = list.Read(block, got); error != DosError::None) return error;
    if (got != block.size()) return DosError::DiskRead;
    if (DosError error = list.Seek(to); error != DosError::None) return error;
    return list.Write(block);
  };
  std::array<uint8_t, kReadBlock> block;
  const auto longer = static_cast<uint32_t>(text.size() > size ? text.size() - size : 0);
  const auto shorter = static_cast<uint32_t>(size > text.size() ? size - text.size() : 0);
  // Moved up from its end, or down from its start, so that no byte is
  // overwritten before it has moved.
  for (uint32_t done = 0; longer > 0 && done < end - rest;) {
    const uint32_t piece = std::min<uint32_t>(kReadBlock, end - rest - done);
    done += piece;
    const uint32_t from = end - done;
    if (DosError error = move(from, from + longer, std::span(block).first(piece)); error != DosError::None) {
      return error;
    }
  }
  for (uint32_t from = rest; shorter > 0 && from < end;) {
    const uint32_t piece = std::min<uint32_t>(kReadBlock, end - from);
    if (DosError error = move(from, from - shorter, std::span(block).first(piece)); error != DosError::None) {
      return error;
    }
    from += piece;
  }
  if (shorter > 0) {
    if (DosError error = list.Truncate(end - shorter); error != DosError::None) return error;
  }
  if (DosError error = list.Seek(at); error != DosError::None) return error;
  if (DosError error = list.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      error != DosError::None) {
    return error;
  }
  return list.Close();
}

}  // namespace vorlane
