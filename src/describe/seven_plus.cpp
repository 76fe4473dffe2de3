#include "describe/seven_plus.h"

#include <cstdint>
#include <vector>

#include "describe/control_bytes.h"
#include "describe/description.h"
#include "platform/cp437.h"

namespace vorlane {
namespace {

constexpr size_t kLongestName = 40;
constexpr size_t kMostCountDigits = 3;
constexpr size_t kMostSizeDigits = 10;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A decimal number of at most digits digits, leading zeros allowed.
std::optional<uint64_t> Number(std::string_view word, size_t digits) {
  if (word.empty() || word.size() > digits) return std::nullopt;
  uint64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

bool IsName(std::string_view word) {
  if (word.empty() || word.size() > kLongestName) return false;
  for (char c : word) {
    if (IsControlByte(c)) return false;
  }
  return true;
}

std::optional<std::string> PartDescription(const std::vector<std::string_view>& words) {
  if (words.size() < 6 || words[0] != "go_7+." || words[2] != "of" || !IsName(words[4])) return std::nullopt;
  const std::optional<uint64_t> part = Number(words[1], kMostCountDigits);
  const std::optional<uint64_t> count = Number(words[3], kMostCountDigits);
  const std::optional<uint64_t> size = Number(words[5], kMostSizeDigits);
  if (!part || !count || !size || *part == 0 || *part > *count) return std::nullopt;
  const std::string numbers = std::to_string(*part) + "/" + std::to_string(*count);
  const std::string of = std::string(words[4]) + ", " + std::to_string(*size) + " bytes";
  std::string text = "7plus part " + numbers + " of " + of;
  // A long name first loses the words around the numbers, then the size
  // (a size cut short would tell a wrong one).
  if (text.size() > kDescriptionWidth) text = "7plus " + numbers + " " + of;
  if (text.size() > kDescriptionWidth) text = "7plus " + numbers + " " + std::string(words[4]);
  return AsDescription(std::move(text));
}

std::optional<std::string> TextBlockDescription(const std::vector<std::string_view>& words, std::string_view what) {
  if (words.size() != 2 || words[0] != "go_text." || !IsName(words[1])) return std::nullopt;
  return AsDescription("7plus " + std::string(what) + " " + std::string(words[1]));
}

}  // namespace

SevenPlusKind SevenPlusKindFromName(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return SevenPlusKind::None;
  const std::string extension = AsciiUpper(file_name.substr(dot + 1));
  if (extension == "7PL") return SevenPlusKind::Part;
  if (extension == "ERR") return SevenPlusKind::ErrorReport;
  if (extension == "COR") return SevenPlusKind::Correction;
  if (extension.size() == 3 && extension[0] == 'P' && IsHexDigit(extension[1]) && IsHexDigit(extension[2]) &&
      extension != "P00") {
    return SevenPlusKind::Part;
  }
  return SevenPlusKind::None;
}

std::optional<std::string> SevenPlusDescription(SevenPlusKind kind, std::string_view first_line) {
  if (first_line.size() > kSevenPlusLineBytes) first_line = first_line.substr(0, kSevenPlusLineBytes);
  const std::vector<std::string_view> words = Words(first_line);
  switch (kind) {
    case SevenPlusKind::Part:
      return PartDescription(words);
    case SevenPlusKind::ErrorReport:
      return TextBlockDescription(words, "error report");
    case SevenPlusKind::Correction:
      return TextBlockDescription(words, "correction file");
    case SevenPlusKind::None:
      break;
  }
  return std::nullopt;
}

}  // namespace vorlane
