#pragma once
// The time and date texts of the run.

#include <string>

namespace vorlane {

struct Run;
struct LocalTime;

// "hh:mm:ss " from the DOS time.
void StampTime(Run& run);
// "dd-mm-yyyy" from the DOS date.
void StampDate(Run& run);

std::string TimeTextOf(const LocalTime& time);
std::string DateTextOf(const LocalTime& time);

// The decimal text of the number (its low 16 bits), with a leading "0" when
// it has one digit: the pieces of the texts above and of the list's file
// dates.
std::string TwoDigits(unsigned number);
// The same appended, without a string of its own; inline, for the lists
// append a few for every file.
void AppendMoreDigits(std::string& out, unsigned number);
inline void AppendTwoDigits(std::string& out, unsigned number) {
  number &= 0xFFFF;
  if (number >= 100) {
    AppendMoreDigits(out, number);
    return;
  }
  const char two[2] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  out.append(two, 2);
}

}  // namespace vorlane
