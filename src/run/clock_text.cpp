#include "run/clock_text.h"

#include "run/run.h"

namespace vorlane {

void AppendMoreDigits(std::string& out, unsigned number) { out += std::to_string(number); }

std::string TwoDigits(unsigned number) {
  std::string text;
  AppendTwoDigits(text, number);
  return text;
}

std::string TimeTextOf(const LocalTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) + " ";
}

std::string DateTextOf(const LocalTime& time) {
  return TwoDigits(time.day) + "-" + TwoDigits(time.month) + "-" + std::to_string(time.year);
}

void StampTime(Run& run) { run.state.TimeText = TimeTextOf(run.machine.dos().Now()); }

void StampDate(Run& run) { run.state.DateText = DateTextOf(run.machine.dos().Now()); }

}  // namespace vorlane
