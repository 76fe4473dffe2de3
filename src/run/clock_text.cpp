#include "run/clock_text.h"

#include "run/run.h"

namespace vorlane {

std::string TwoDigits(unsigned number) {
  std::string text = std::to_string(number & 0xFFFF);
  if (text.size() == 1) text.insert(text.begin(), '0');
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
