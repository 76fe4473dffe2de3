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
// The same appended, without a string of its own.
void AppendTwoDigits(std::string& out, unsigned number);

}  // namespace vorlane
