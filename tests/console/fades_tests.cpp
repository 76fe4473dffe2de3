#include "console/fades.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/palette.h"
#include "support/screen_checks.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::DacEquals;
using testing::DacIsBlack;
using testing::GiveDistinctPalette;
using testing::TestRun;

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GiveDistinctPalette(t.run);
    // Each step's delay, with the brightness of the saved palette's brightest
    // value (entry 63's red, 63) as the DAC shows it at that moment.
    t.run.delay_recorder = [this](unsigned ms) {
      delays.push_back(ms);
      shown_levels.push_back(t.run.machine.vga().Dac(63).red);
    };
  }
  TestRun t;
  std::vector<unsigned> delays;
  std::vector<int> shown_levels;
};

TEST_F(FadeTest, FadeOutShowsEveryLevelDownToBlackOnce) {
  FadeOut(t.run, 10);
  EXPECT_TRUE(DacIsBlack(t.run.machine.vga()));
  EXPECT_EQ(t.run.state.FadeLevel, 0);
  EXPECT_EQ(delays, std::vector<unsigned>(64, 10));
  std::vector<int> expected;
  for (int level = 63; level >= 0; --level) expected.push_back(level);
  EXPECT_EQ(shown_levels, expected);
}

TEST_F(FadeTest, FadeInAfterFadeOutGivesTheSavedPaletteBack) {
  FadeOut(t.run, 5);
  shown_levels.clear();
  delays.clear();
  FadeIn(t.run, 1);
  EXPECT_TRUE(DacEquals(t.run.machine.vga(), t.run.state.SavedPalette));
  EXPECT_EQ(t.run.state.FadeLevel, 63);
  EXPECT_EQ(delays, std::vector<unsigned>(64, 1));
  std::vector<int> expected;
  for (int level = 0; level <= 63; ++level) expected.push_back(level);
  EXPECT_EQ(shown_levels, expected);
}

TEST_F(FadeTest, LevelScalesEverySavedValueRoundingDown) {
  SetPaletteLevel(t.run, 32);
  const auto& saved = t.run.state.SavedPalette;
  for (int i = 0; i < 256; ++i) {
    const DacColour dac = t.run.machine.vga().Dac(i);
    ASSERT_EQ(dac.red, saved[i * 3] * 32 / 63) << i;
    ASSERT_EQ(dac.green, saved[i * 3 + 1] * 32 / 63) << i;
    ASSERT_EQ(dac.blue, saved[i * 3 + 2] * 32 / 63) << i;
  }
  // Entry 63's red is 63 and entry 1's red is 1.
  EXPECT_EQ(t.run.machine.vga().Dac(63).red, 32);
  EXPECT_EQ(t.run.machine.vga().Dac(1).red, 0);
  SetPaletteLevel(t.run, 63);
  EXPECT_TRUE(DacEquals(t.run.machine.vga(), saved));
}

}  // namespace
}  // namespace vorlane
