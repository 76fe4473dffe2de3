#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace vorlane {

LocalTime Clock::Now() const {
  if (fixed_) return *fixed_;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  LocalTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  out.day_of_week = local.tm_wday;
  return out;
}

uint64_t Clock::MonotonicMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Clock::Sleep(unsigned ms) const {
  if (source_.sleep_ms) {
    source_.sleep_ms(ms);
  } else {
    SleepMs(ms);
  }
}

void Clock::SleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace vorlane
