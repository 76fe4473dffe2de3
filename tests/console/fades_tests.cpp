#include "console/fades.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/palette.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "support/recording_clock.h"
#include "support/screen_checks.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::ClockedRun;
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

constexpr double kFramePeriodMs = 1000.0 / 70;

// With a display a fade step waits for the next frame of the VGA's 70 Hz
// and then its delay: a fade lasts as on the PC, not 64 delays alone.
TEST(PacedFadeTest, SixtyFourStepsTakeTheirDelaysAndOneFramePeriodEach) {
  for (const uint16_t delay : {1, 5, 10}) {
    ClockedRun clocked(DisplayKind::Terminal);
    vorlane::Run& run = clocked.t.run;
    const uint64_t start = clocked.clock.now;
    FadeOut(run, delay);
    EXPECT_TRUE(DacIsBlack(run.machine.vga()));
    EXPECT_NEAR(static_cast<double>(clocked.clock.now - start), 64 * (delay + kFramePeriodMs), kFramePeriodMs)
        << "fade out, " << delay << " ms a step";
    const uint64_t in_start = clocked.clock.now;
    FadeIn(run, delay);
    EXPECT_TRUE(DacEquals(run.machine.vga(), run.state.SavedPalette));
    EXPECT_NEAR(static_cast<double>(clocked.clock.now - in_start), 64 * (delay + kFramePeriodMs), kFramePeriodMs)
        << "fade in, " << delay << " ms a step";
  }
}

// Frame periods of whole milliseconds come to 70 a second over a long run
// too: a second's 70 frames last 1000 ms, not 70 times 14.
TEST(PacedFadeTest, FramePeriodsCarryTheirRemainder) {
  ClockedRun clocked(DisplayKind::Terminal);
  const uint64_t start = clocked.clock.now;
  for (int frame = 0; frame < 700; ++frame) WaitNextFrame(clocked.t.run);
  EXPECT_EQ(clocked.clock.now - start, 10'000u);
}

// Headless runs are not slowed: no display waits for frames, and the work
// loops' retrace never waits with any display.
TEST(PacedFadeTest, NoDisplayAndTheWorkLoopsNeverWait) {
  ClockedRun headless(DisplayKind::None);
  GiveDistinctPalette(headless.t.run);
  // Nobody sees the steps: each fade still ends at its last level.
  FadeOut(headless.t.run, 5);
  EXPECT_TRUE(DacIsBlack(headless.t.run.machine.vga()));
  EXPECT_EQ(headless.t.run.state.FadeLevel, 0);
  FadeIn(headless.t.run, 5);
  EXPECT_TRUE(DacEquals(headless.t.run.machine.vga(), headless.t.run.state.SavedPalette));
  EXPECT_EQ(headless.t.run.state.FadeLevel, 63);
  EXPECT_TRUE(headless.clock.sleeps.empty());

  ClockedRun shown(DisplayKind::Terminal);
  for (uint16_t i = 1; i <= 1000; ++i) {
    WaitRetrace(shown.t.run);
    ShowBar(shown.t.run, PanelBar::Sort, i, 1000);
  }
  EXPECT_TRUE(shown.clock.sleeps.empty());
}

}  // namespace
}  // namespace vorlane
