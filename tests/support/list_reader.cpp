#include "support/list_reader.h"

#include <sstream>

namespace vorlane::testing {
namespace {

const std::string kDirectoryLine = " \xBA \xDB\xB2\xB1\xB0 Directory: ";
const std::string kLabelLine = " \xBA \xDB\xB2\xB1\xB0 DirLabel : ";
const std::string kTop = " \xC9";
const std::string kBottom = " \xC8";
const std::string kRule = " \xC4\xC4\xC4";
const std::string kClosingRule = " \xCD\xCD\xCD";
constexpr size_t kTextColumn = 19;  // column 20, from 0
constexpr size_t kLabelEnd = 72;    // the label's blanks end before column 73

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string After(const std::string& line, std::string_view prefix) {
  return line.starts_with(prefix) ? line.substr(prefix.size()) : std::string();
}

std::optional<ListedFile> FileLine(const std::string& line) {
  // " NAME(12, right) SIZE(9, right) DD-MM-YYYY DESCRIPTION"
  if (line.size() < 35 || line[0] != ' ' || line[13] != ' ') return std::nullopt;
  ListedFile file;
  const std::string name = line.substr(1, 12);
  file.name = name.substr(name.find_first_not_of(' ') == std::string::npos ? 12 : name.find_first_not_of(' '));
  const size_t date_at = line.find('-', 14);
  if (date_at == std::string::npos || date_at < 3) return std::nullopt;
  const size_t size_end = date_at - 3;  // the blank before the day
  const std::string size = line.substr(14, size_end - 14);
  try {
    file.size = std::stoull(size);
  } catch (...) {
    return std::nullopt;
  }
  file.date = line.substr(size_end + 1, 10);
  file.description = line.size() > size_end + 12 ? line.substr(size_end + 12) : "";
  return file;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text, std::string_view end) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find(end, from)) != std::string_view::npos; from = at + end.size()) {
    lines.emplace_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.emplace_back(text.substr(from));
  return lines;
}

std::optional<ListedRun> ReadFileList(std::string_view list, std::string* problem) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = list.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    lines.emplace_back(list.substr(start, end - start));
  }
  auto fail = [&](size_t at, const std::string& what) -> std::optional<ListedRun> {
    if (problem != nullptr) {
      *problem = "line " + std::to_string(at + 1) + ": " + what + ": '" + (at < lines.size() ? lines[at] : "") + "'";
    }
    return std::nullopt;
  };

  ListedRun run;
  size_t at = 5;  // after the header
  while (at < lines.size() && lines[at].starts_with(kTop)) {
    ListedDirectory directory;
    if (at + 4 >= lines.size() || !lines[at + 1].starts_with(kDirectoryLine)) return fail(at + 1, "no Directory line");
    const std::string path = lines[at + 1].substr(kTextColumn);
    directory.fbb_path = path.substr(0, path.find(' '));
    if (!lines[at + 2].starts_with(kLabelLine) || lines[at + 2].size() < kLabelEnd) {
      return fail(at + 2, "no DirLabel line");
    }
    directory.label = TrimmedRight(lines[at + 2].substr(kTextColumn, kLabelEnd - kTextColumn));
    if (!lines[at + 4].starts_with(kBottom)) return fail(at + 4, "no bottom of the head");
    at += 5;
    for (; at < lines.size() && !lines[at].starts_with(kRule); ++at) {
      const auto file = FileLine(lines[at]);
      if (!file) return fail(at, "no file line");
      directory.files.push_back(*file);
    }
    if (at + 3 >= lines.size()) return fail(at, "the block ends early");
    directory.totals = After(lines[at + 1], "  ");
    if (!lines[at + 2].starts_with("  DiskFree : ") || !lines[at + 3].empty()) return fail(at + 2, "no free space");
    at += 4;
    run.directories.push_back(std::move(directory));
  }
  if (at + 3 >= lines.size() || !lines[at].starts_with(kClosingRule)) return fail(at, "no closing rule");
  run.directories_total = After(lines[at + 1], "   Directories: ");
  run.files_total = After(lines[at + 2], "   Files      : ");
  run.bytes_total = After(lines[at + 3], "   Bytes      : ");
  return run;
}

}  // namespace vorlane::testing
