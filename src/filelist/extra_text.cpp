#include "filelist/extra_text.h"

#include "filelist/list_writer.h"
#include "platform/dos/dos_files.h"
#include "platform/video/cp437.h"
#include "run/clock_text.h"

namespace vorlane {

void ExtraText::Write(std::string_view utf8) {
  if (failure_ == DosError::None) failure_ = file_.Write(utf8);
}

void ExtraText::Close() {
  if (!file_.IsOpen()) return;
  const DosError closed = file_.Close();
  if (failure_ == DosError::None) failure_ = closed;
}

void AppendListTextAsUtf8(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;  // the most of every text: ASCII is its own UTF-8
    } else if (c == '\r' || c == '\n' || c == '\x1B') {
      out += ' ';
    } else {
      AppendUtf8(out, Cp437ToUnicode(byte));
    }
  }
}

std::string ListTextAsUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendListTextAsUtf8(out, cp437);
  return out;
}

std::string IsoDateTime(const DosDateTime& date) {
  std::string year = std::to_string(date.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day) + "T" + TwoDigits(date.hour) + ":" +
         TwoDigits(date.minute) + ":" + TwoDigits(date.second);
}

std::string IsoFromListTexts(std::string_view date_text, std::string_view time_text) {
  if (date_text.size() != 10 || time_text.size() < 8) return {};
  return std::string(date_text.substr(6, 4)) + "-" + std::string(date_text.substr(3, 2)) + "-" +
         std::string(date_text.substr(0, 2)) + "T" + std::string(time_text.substr(0, 8));
}

}  // namespace vorlane
