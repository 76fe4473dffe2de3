#pragma once
// Date and time of the emulated PC, and the monotonic clock for delays and
// frame pacing.

#include <cstdint>
#include <functional>
#include <optional>

namespace vorlane {

struct LocalTime {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  int day_of_week = 0;  // 0 = Sunday
};

// A local date and time (day_of_week and hundredths left 0).
inline LocalTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  LocalTime time;
  time.year = year;
  time.month = month;
  time.day = day;
  time.hour = hour;
  time.minute = minute;
  time.second = second;
  return time;
}

// A monotonic clock and its sleep, as a test drives them: it sees every
// sleep and says how time passes.
struct MonotonicSource {
  std::function<uint64_t()> now_ms;
  std::function<void(unsigned)> sleep_ms;
};

class Clock {
 public:
  // The local date and time, or the fixed time when one is set (tests).
  LocalTime Now() const;
  void SetFixedTime(std::optional<LocalTime> time) { fixed_ = time; }

  // The machine's monotonic clock, which its displays wait and pace their
  // frames by: the host's, unless a source was set.
  uint64_t ElapsedMs() const { return source_.now_ms ? source_.now_ms() : MonotonicMs(); }
  void Sleep(unsigned ms) const;
  // Both or neither of the source's functions are set.
  void SetMonotonicSource(MonotonicSource source) { source_ = std::move(source); }

  // The host's: milliseconds since an arbitrary start; never goes back.
  static uint64_t MonotonicMs();
  static void SleepMs(unsigned ms);

 private:
  std::optional<LocalTime> fixed_;
  MonotonicSource source_;
};

}  // namespace vorlane
