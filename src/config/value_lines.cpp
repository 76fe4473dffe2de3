#include "config/value_lines.h"

#include "config/trim.h"
#include "platform/exit.h"

namespace vorlane {

bool ValueLineReader::Next(std::string& value) {
  value.clear();
  std::string line;
  for (;;) {
    bool at_end = true;
    CheckIo(file_.AtEnd(at_end));
    if (at_end) return false;
    CheckIo(file_.ReadLine(line));
    if (lines_read_ == 0 && line.starts_with(kByteOrderMark)) {
      line.erase(0, kByteOrderMark.size());
      byte_order_mark_ = true;
    }
    ++lines_read_;
    std::string trimmed = TrimRight(TrimLeft(line));
    if (trimmed.empty() || trimmed.front() == '#') continue;
    ++count_;
    value = std::move(trimmed);
    return true;
  }
}

bool ValueLineReader::SkipTo(int number, std::string& value) {
  value.clear();
  while (count_ < number) {
    if (!Next(value)) return false;
  }
  return count_ == number;
}

std::string ByteOrderMarkWarning(std::string_view path) {
  return std::string(path) + " starts with a UTF-8 byte-order mark (as some editors write one): skipped";
}

}  // namespace vorlane
