#pragma once
// The web page's and the JSON document's text, written as it comes: UTF-8
// already, no line ends added. The first failed write is kept and ends the
// writing of this file alone (see list_output.h for why a twin may fail).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace vorlane {

class ListSink;

class ExtraText {
 public:
  explicit ExtraText(ListSink& sink) : sink_(sink) {}
  void Write(std::string_view utf8);
  void Close();
  DosError failure() const { return failure_; }

 private:
  ListSink& sink_;
  DosError failure_ = DosError::None;
};

// A list's CP437 text (a name, a label, a description) as UTF-8, each CR,
// LF and ESC a blank as in the list itself.
std::string ListTextAsUtf8(std::string_view cp437);
// The same appended to out, without a string of its own.
void AppendListTextAsUtf8(std::string& out, std::string_view cp437);
// "1997-07-15T12:00:00": the DOS date and time as ISO 8601, without a zone
// (DOS keeps the local time).
std::string IsoDateTime(const DosDateTime& date);
void AppendIsoDateTime(std::string& out, const DosDateTime& date);
// The number's decimal text appended.
void AppendNumber(std::string& out, int64_t number);
// The same with its thousands grouped by commas ("1,234,567"), as the list's
// totals are.
void AppendGroupedNumber(std::string& out, int64_t number);
// The run's stamped "dd-mm-yyyy" and "hh:mm:ss " as ISO 8601.
std::string IsoFromListTexts(std::string_view date_text, std::string_view time_text);

}  // namespace vorlane
