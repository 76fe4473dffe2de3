#pragma once
// Reads a file list back into its directory blocks, for tests of runs too
// large to compare with a list written by hand: each block's FBB path and
// label, its file lines and its totals, and the list's grand totals. It reads
// what a user of the list would read, by the list's layout, not by the code
// that wrote it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::testing {

struct ListedFile {
  std::string name;
  uint64_t size = 0;
  std::string date;  // "15-07-1997"
  std::string description;
};

struct ListedDirectory {
  std::string fbb_path;  // "A:\UTIL"
  std::string label;
  std::vector<ListedFile> files;
  std::string totals;  // "1,234 Bytes in 2 file(s)!"
};

struct ListedRun {
  std::vector<ListedDirectory> directories;
  std::string directories_total, files_total, bytes_total;  // the values after "Directories: " ...
};

// The list's blocks and totals; nullopt when a line is not where the layout
// puts it (the message says which).
std::optional<ListedRun> ReadFileList(std::string_view list, std::string* problem = nullptr);

// The lines of a text, each without its end ("\r\n" or "\n"); a last line
// without an end counts too.
std::vector<std::string> SplitLines(std::string_view text, std::string_view end);

}  // namespace vorlane::testing
