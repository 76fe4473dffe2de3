#include "config/value_lines.h"

#include "config/trim.h"

namespace vorlane {

bool ValueLineReader::Next(std::string& value) {
  value.clear();
  std::string line;
  while (!file_.AtEnd()) {
    // A read error mid-file ends the values like the end of the file does.
    if (file_.ReadLine(line) != DosError::None) return false;
    std::string trimmed = TrimRight(TrimLeft(line));
    if (trimmed.empty() || trimmed.front() == '#') continue;
    ++count_;
    value = std::move(trimmed);
    return true;
  }
  return false;
}

bool ValueLineReader::SkipTo(int number, std::string& value) {
  value.clear();
  while (count_ < number) {
    if (!Next(value)) return false;
  }
  return count_ == number;
}

}  // namespace vorlane
