#include "filelist/own_size.h"

#include <array>

#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr size_t kReadBlock = 4096;
constexpr uint8_t kFirstPrintable = 32;

// The list's size as DOS's directory entry shows it.
std::string ListSize(Run& run) {
  SearchRec entry;
  CheckIo(run.machine.dos().FindFirst(run.state.ListPath, kAttrArchive | kAttrReadOnly, entry));
  run.state.ListBytes = entry.size();
  return std::to_string(entry.size());
}

// The position of the first line (a run of bytes of 32 and above) that
// holds pattern, at the pattern's start; -1 when there is none.
int64_t FindInLines(ByteFile& list, std::string_view pattern) {
  std::string line;
  uint32_t line_start = 0, position = 0;
  std::array<uint8_t, kReadBlock> block;
  for (;;) {
    size_t got = 0;
    CheckIo(list.Read(block, got));
    if (got == 0) {
      const size_t at = line.find(pattern);
      return at == std::string::npos ? -1 : static_cast<int64_t>(line_start + at);
    }
    for (size_t i = 0; i < got; ++i, ++position) {
      if (block[i] >= kFirstPrintable) {
        line += static_cast<char>(block[i]);
        continue;
      }
      if (const size_t at = line.find(pattern); at != std::string::npos) {
        return static_cast<int64_t>(line_start + at);
      }
      line.clear();
      line_start = position + 1;
    }
  }
}

}  // namespace

void PatchOwnSize(Run& run) {
  const std::string& list_path = run.state.ListPath;
  const std::string size = ListSize(run);
  const size_t backslash = list_path.rfind('\\');
  const std::string name = backslash == std::string::npos ? list_path : list_path.substr(backslash + 1);
  const std::string pattern = name + "         0";

  ByteFile list(run.machine.dos());
  CheckIo(list.Open(list_path, FileAccess::ReadWrite));
  const int64_t found = FindInLines(list, pattern);
  if (found >= 0) {
    // The size ends on the pattern's 0; a size of up to ten digits stays
    // within the blanks before it.
    const size_t digits = std::min(size.size(), pattern.size());
    const uint32_t at = static_cast<uint32_t>(found + static_cast<int64_t>(pattern.size() - digits));
    CheckIo(list.Seek(at));
    CheckIo(list.Write({reinterpret_cast<const uint8_t*>(size.data()) + (size.size() - digits), digits}));
  }
  CheckIo(list.Close());
}

}  // namespace vorlane
