// The time and date texts of the run.

#include "run/clock_text.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TestRun;

TEST(ClockTextTest, TwoDigits) {
  const std::pair<unsigned, const char*> cases[] = {{0, "00"},    {7, "07"},    {9, "09"},       {10, "10"},
                                                    {100, "100"}, {123, "123"}, {65535, "65535"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(TwoDigits(number), text) << number;
}

TEST(ClockTextTest, TimeAndDateTexts) {
  const LocalTime morning = MakeLocalTime(1997, 3, 7, 9, 5, 3);
  EXPECT_EQ(TimeTextOf(morning), "09:05:03 ");
  EXPECT_EQ(DateTextOf(morning), "07-03-1997");
  const LocalTime evening = MakeLocalTime(2026, 12, 31, 23, 59, 58);
  EXPECT_EQ(TimeTextOf(evening), "23:59:58 ");
  EXPECT_EQ(DateTextOf(evening), "31-12-2026");

  MachineOptions options;
  options.fixed_time = morning;
  TestRun t(std::move(options));
  StampDate(t.run);
  StampTime(t.run);
  EXPECT_EQ(t.run.state.DateText, "07-03-1997");
  EXPECT_EQ(t.run.state.TimeText, "09:05:03 ");
}

}  // namespace
}  // namespace vorlane
