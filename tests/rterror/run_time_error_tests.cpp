#include "rterror/run_time_error.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TestRun;

TEST(RunTimeErrorTest, ReportNamesKnownCodesOnly) {
  const std::pair<int, const char*> cases[] = {
      {0, "\n"},
      {1, "\nRun-Time Error 1: Invalid function number.\n"},
      {3, "\nRun-Time Error 3: Path not found.\n"},
      {5, "\nRun-Time Error 5: File access denied.\n"},
      {18, "\nRun-Time Error 18: No more files.\n"},
      {100, "\nRun-Time Error 100: Disk read error.\n"},
      {151, "\nRun-Time Error 151: Bad drive request struct length.\n"},
      {158, "\nRun-Time Error 158: Sector Not Found.\n"},
      {216, "\nRun-Time Error 216: General Protection fault.\n"},
      {7, "\n"},
      {153, "\n"},
      {255, "\n"},
  };
  for (const auto& [code, output] : cases) {
    TestRun t;
    ReportRunTimeError(t.run, code);
    EXPECT_EQ(t.test_machine.ErrorOutput(), output) << code;
  }
}

TEST(RunTimeErrorTest, TableHoldsFortySixCodesAndNoOthers) {
  const int with_text[] = {1,   2,   3,   4,   5,   6,   12,  15,  16,  17,  18,  100, 101, 102, 103, 104,
                           105, 106, 150, 151, 152, 154, 156, 157, 158, 159, 160, 161, 162, 200, 201, 202,
                           203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216};
  std::set<int> known(std::begin(with_text), std::end(with_text));
  for (int code = 0; code < 256; ++code) EXPECT_EQ(RunTimeErrorText(code).has_value(), known.count(code) == 1) << code;
  EXPECT_EQ(*RunTimeErrorText(17), "Cannot rename across drives.");
  EXPECT_EQ(*RunTimeErrorText(207), "Invalid floating point operation.");
}

TEST(RunTimeErrorTest, ReportLeavesBackgroundBlackThenNormalAttribute) {
  TestRun t;
  Crt& crt = t.run.machine.crt();
  crt.GotoXY(1, 5);
  crt.SetTextAttr(0x9E);  // blinking yellow on blue
  crt.Write("x");
  ReportRunTimeError(t.run, 2);
  // The line end after "x" is written with a black background; the report
  // line itself in the normal attribute.
  EXPECT_EQ(crt.TextAttr(), crt.NormAttr());
  EXPECT_EQ(t.test_machine.ScreenRow(5), "Run-Time Error 2: File not found.");
  EXPECT_EQ(t.run.machine.vga().TextByte(5 * 160 + 1), crt.NormAttr());
}

}  // namespace
}  // namespace vorlane
