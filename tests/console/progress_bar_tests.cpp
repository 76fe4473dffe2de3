#include "console/progress_bar.h"

#include <gtest/gtest.h>

#include "console/status_panel.h"
#include "support/recording_clock.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::ClockedRun;
using testing::TestRun;

std::string Blocks(size_t n) { return std::string(n, static_cast<char>(kFullBlock)); }

std::array<uint8_t, 16> GlyphOf(Run& run, uint8_t code) {
  std::array<uint8_t, 16> glyph;
  const auto loaded = run.machine.vga().Glyph(code);
  std::copy(loaded.begin(), loaded.end(), glyph.begin());
  return glyph;
}

std::array<uint8_t, 16> Filled(uint8_t scan_line) {
  std::array<uint8_t, 16> glyph;
  glyph.fill(scan_line);
  return glyph;
}

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pattern no partial glyph has, to see which glyphs a call loads.
    for (uint8_t code = 1; code <= 7; ++code) run.machine.vga().SetGlyph(code, Filled(0x55));
  }
  TestRun t;
  vorlane::Run& run = t.run;
};

TEST_F(ProgressBarTest, EighthStepsRedrawnOnlyWhenTheyChange) {
  std::string bar = "untouched";
  // The very first call of the program: 0 units is where LastUnits starts.
  EXPECT_FALSE(ProgressBar(run, 1, 1000, 40, bar));
  EXPECT_EQ(bar, "untouched");

  struct Step {
    uint16_t value;
    bool changed;
    std::string bar;  // as the caller holds it after the call
  };
  const Step steps[] = {
      {4, true, "\x01"},      // 1 unit: one eighth
      {5, false, "\x01"},     // still 1 unit: the text is left alone
      {25, true, Blocks(1)},  // 8 units: one whole block
      {26, false, Blocks(1)},
      {29, true, Blocks(1) + "\x01"},  // 9 units
      {500, true, Blocks(20)},
      {535, true, Blocks(21) + "\x03"},  // 171 units
      {999, true, Blocks(39) + "\x07"},  // 319 units
      {1000, true, Blocks(40)},          // value = total: exactly the width
  };
  for (const Step& step : steps) {
    EXPECT_EQ(ProgressBar(run, step.value, 1000, 40, bar), step.changed) << step.value;
    EXPECT_EQ(bar, step.bar) << step.value;
  }
  EXPECT_EQ(run.state.LastUnits, 320);
}

TEST_F(ProgressBarTest, PartialCellGlyphIsLoadedAndWholeCellsLoadNone) {
  std::string bar;
  ASSERT_TRUE(ProgressBar(run, 8, 40, 40, bar));  // 64 units: 8 whole cells
  for (uint8_t code = 1; code <= 7; ++code) EXPECT_EQ(GlyphOf(run, code), Filled(0x55)) << int(code);

  for (uint8_t k = 1; k <= 7; ++k) {
    ASSERT_TRUE(ProgressBar(run, static_cast<uint16_t>(64 + k), 320, 40, bar));
    EXPECT_EQ(bar, Blocks(8) + std::string(1, static_cast<char>(k)));
    EXPECT_EQ(GlyphOf(run, k), Filled(PartialGlyphMasks[k])) << int(k);
  }
  EXPECT_EQ(PartialGlyphMasks[3], 0xE0);  // the three leftmost pixels
  // Each code always gets the same pattern, so earlier bars stay right.
  EXPECT_EQ(GlyphOf(run, 1), Filled(0x80));
}

TEST_F(ProgressBarTest, UnitsAreSharedByEveryBar) {
  std::string bar;
  ASSERT_TRUE(ProgressBar(run, 1000, 1000, 40, bar));
  // A new bar that starts where the last one ended reports no change...
  EXPECT_FALSE(ProgressBar(run, 7, 7, 40, bar));
  // ...and one that starts anywhere else does, on its first call.
  EXPECT_TRUE(ProgressBar(run, 1, 4, 40, bar));
  EXPECT_EQ(bar, Blocks(10));
  // The product is formed in 32 bits: no overflow for the largest counts.
  EXPECT_TRUE(ProgressBar(run, 65535, 65535, 40, bar));
  EXPECT_EQ(bar, Blocks(40));
}

// A display that is in retrace exactly when the test says so.
class ScriptedRetrace : public VideoListener {
 public:
  void VideoChanged(bool) override {}
  bool InRetrace() override {
    ++looks;
    return in_retrace;
  }
  bool in_retrace = false;
  int looks = 0;
};

TEST(WriteAtInRetraceTest, WritesOnlyInRetraceAndLooksOnce) {
  TestRun t;
  vorlane::Run& run = t.run;
  ScriptedRetrace retrace;
  run.machine.vga().SetListener(&retrace);
  run.machine.bios().SetCursorPosition(0, 20, 5);

  WriteAtInRetrace(run, 17, 4, 0x17, "123");
  EXPECT_EQ(t.test_machine.ScreenRow(4), "");
  EXPECT_EQ(run.machine.vga().CursorRow(), 20);  // the cursor stays where it was
  EXPECT_EQ(run.machine.vga().CursorColumn(), 5);
  EXPECT_EQ(retrace.looks, 1);

  retrace.in_retrace = true;
  WriteAtInRetrace(run, 17, 4, 0x17, "123");
  EXPECT_EQ(t.test_machine.ScreenRow(4), std::string(17, ' ') + "123");
  EXPECT_EQ(run.machine.vga().TextByte(4 * 160 + 17 * 2 + 1), 0x17);
  EXPECT_EQ(retrace.looks, 2);  // one look, before the first character
  run.machine.vga().SetListener(&run.machine.display());
}

// On a terminal a bar's new length goes out at the change itself when the
// last frame is older than a frame period, with no retrace or DOS call
// after it; within a frame period it waits for the next frame, and nothing
// sleeps either way.
TEST(ProgressOnATerminalTest, ABarChangeIsAFrameWhenTheLastIsOlderThanAPeriod) {
  ClockedRun clocked(DisplayKind::Terminal);
  vorlane::Run& run = clocked.t.run;
  testing::TestMachine& machine = clocked.t.test_machine;
  // Steps of whole cells, 20 ms of work apart: each is a frame of its own.
  for (uint16_t cells = 1; cells <= 40; ++cells) {
    clocked.clock.now += 20;
    const size_t before = machine.Output().size();
    ShowBar(run, PanelBar::Sort, cells, 40);
    EXPECT_GT(machine.Output().size(), before) << cells << " cells";
  }
  // Eighths 4 ms apart: a frame for the first of each four at most.
  int frames = 0;
  for (uint16_t eighths = 1; eighths <= 40; ++eighths) {
    clocked.clock.now += 4;
    const size_t before = machine.Output().size();
    ShowBar(run, PanelBar::Check, eighths, 320);
    if (machine.Output().size() > before) ++frames;
  }
  EXPECT_GE(frames, 8);
  EXPECT_LE(frames, 10);
  EXPECT_TRUE(clocked.clock.sleeps.empty());
}

}  // namespace
}  // namespace vorlane
