// The emulated PC's clock.

#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace vorlane {
namespace {

TEST(ClockTest, FixedTimeIsWhatDosReports) {
  Clock clock;
  clock.SetFixedTime(MakeLocalTime(1997, 3, 9, 7, 5, 4));
  Dos dos(DriveMap{}, clock);
  const LocalTime now = dos.Now();
  EXPECT_EQ(now.year, 1997);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 9);
  EXPECT_EQ(now.hour, 7);
  EXPECT_EQ(now.minute, 5);
  EXPECT_EQ(now.second, 4);
}

TEST(ClockTest, LocalTimeIsInRange) {
  Clock clock;
  const LocalTime now = clock.Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  EXPECT_TRUE(now.second >= 0 && now.second <= 60);
  EXPECT_TRUE(now.hundredths >= 0 && now.hundredths <= 99);
  EXPECT_TRUE(now.day_of_week >= 0 && now.day_of_week <= 6);
}

TEST(ClockTest, MonotonicClockNeverGoesBack) {
  uint64_t last = Clock::MonotonicMs();
  for (int i = 0; i < 1000; ++i) {
    const uint64_t now = Clock::MonotonicMs();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace vorlane
