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

std::string ListTextAsUtf8(std::string_view cp437) {
  // Most texts hold none of the three: no copy for them.
  if (cp437.find_first_of("\r\n\x1B") == std::string_view::npos) return Cp437ToUtf8(cp437);
  return Cp437ToUtf8(WithoutLineBreakers(cp437));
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
