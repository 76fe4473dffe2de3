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

}  // namespace vorlane
