#include "console/windows.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "platform/exit.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TestRun;

struct Cell {
  uint8_t character;
  uint8_t attribute;
};

Cell CellAt(Run& run, int column, int row) {  // 1-based window coordinates
  const size_t offset = static_cast<size_t>(row - 1) * 160 + static_cast<size_t>(column - 1) * 2;
  return {run.machine.vga().TextByte(offset), run.machine.vga().TextByte(offset + 1)};
}

// Fills the screen with a pattern of distinct characters and attributes.
void FillPattern(Run& run) {
  for (size_t i = 0; i < 4000; i += 2) {
    run.machine.vga().SetTextByte(i, static_cast<uint8_t>('A' + (i / 2) % 26));
    run.machine.vga().SetTextByte(i + 1, static_cast<uint8_t>(0x10 + (i / 2) % 7));
  }
}

std::vector<uint8_t> Screen(Run& run) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < 4000; ++i) bytes.push_back(run.machine.vga().TextByte(i));
  return bytes;
}

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocWindowStore(t.run);
    FillPattern(t.run);
  }
  TestRun t;
};

TEST_F(WindowTest, OpenWindowSavesFramesAndShades) {
  vorlane::Run& run = t.run;
  const std::vector<uint8_t> before = Screen(run);
  OpenWindow(run, 3, 3, 30, 11, 2, 0x1B, "[ Info ]");
  ASSERT_EQ(run.state.WindowCount, 1);

  // Slot 0: the saved rectangle, columns 3 to 32 and rows 3 to 12.
  const uint8_t* slot = run.state.WindowStore;
  EXPECT_EQ(Word(slot), 2 * 160 + 2 * 2);
  EXPECT_EQ(Word(slot + 2), 30);
  EXPECT_EQ(Word(slot + 4), 10);
  EXPECT_EQ(Word(slot + 6), 160 - 60);
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 30; ++c) {
      const size_t screen = static_cast<size_t>(2 + r) * 160 + static_cast<size_t>(2 + c) * 2;
      const uint8_t* saved = slot + 8 + (r * 30 + c) * 2;
      ASSERT_EQ(saved[0], before[screen]) << r << "," << c;
      ASSERT_EQ(saved[1], before[screen + 1]) << r << "," << c;
    }
  }

  // The double frame from column 3 to 30, row 3 to 11, with the title.
  EXPECT_EQ(CellAt(run, 3, 3).character, 0xC9);
  EXPECT_EQ(CellAt(run, 4, 3).character, 0xCD);
  EXPECT_EQ(CellAt(run, 30, 3).character, 0xBB);
  EXPECT_EQ(CellAt(run, 3, 11).character, 0xC8);
  EXPECT_EQ(CellAt(run, 30, 11).character, 0xBC);
  EXPECT_EQ(CellAt(run, 3, 7).character, 0xBA);
  EXPECT_EQ(CellAt(run, 30, 7).character, 0xBA);
  EXPECT_EQ(CellAt(run, 17, 7).character, ' ');
  EXPECT_EQ(CellAt(run, 17, 7).attribute, 0x1B);
  const std::string title = "[ Info ]";
  for (size_t i = 0; i < title.size(); ++i) EXPECT_EQ(CellAt(run, 5 + static_cast<int>(i), 3).character, title[i]);
  EXPECT_EQ(CellAt(run, 4, 3).character, 0xCD);
  EXPECT_EQ(CellAt(run, 13, 3).character, 0xCD);

  // Shadow: columns 31 and 32 of rows 4 to 11, columns 5 to 32 of row 12, the
  // characters under it kept. Nothing else outside the frame changes.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool in_frame = column >= 3 && column <= 30 && row >= 3 && row <= 11;
      if (in_frame) continue;
      const bool shaded =
          ((column == 31 || column == 32) && row >= 4 && row <= 11) || (row == 12 && column >= 5 && column <= 32);
      const size_t offset = static_cast<size_t>(row - 1) * 160 + static_cast<size_t>(column - 1) * 2;
      const Cell cell = CellAt(run, column, row);
      ASSERT_EQ(cell.character, before[offset]) << column << "," << row;
      ASSERT_EQ(cell.attribute, shaded ? kShadowAttribute : before[offset + 1]) << column << "," << row;
    }
  }
}

TEST_F(WindowTest, SeventeenthWindowIsRefused) {
  vorlane::Run& run = t.run;
  std::vector<uint8_t> before_sixteenth;
  for (int i = 0; i < 16; ++i) {
    if (i == 15) before_sixteenth = Screen(run);
    OpenWindow(run, 1 + i, 1 + i % 10, 20 + i, 5 + i % 10, static_cast<uint8_t>(i % 5), 0x70, "[ W ]");
  }
  ASSERT_EQ(run.state.WindowCount, 16);
  const std::vector<uint8_t> with_sixteen = Screen(run);
  OpenWindow(run, 40, 10, 70, 20, 1, 0x4F, "[ X ]");
  EXPECT_EQ(run.state.WindowCount, 16);
  EXPECT_EQ(Screen(run), with_sixteen);
  CloseWindow(run);
  EXPECT_EQ(run.state.WindowCount, 15);
  EXPECT_EQ(Screen(run), before_sixteenth);
}

TEST_F(WindowTest, OverlappingWindowsCloseBackToTheEarlierScreen) {
  vorlane::Run& run = t.run;
  const std::vector<uint8_t> original = Screen(run);
  OpenWindow(run, 3, 3, 30, 11, 2, 0x1B, "[ Info ]");
  const std::vector<uint8_t> with_one = Screen(run);
  OpenWindow(run, 20, 8, 60, 15, 4, 0x71, "[ FINAL INFO ]");
  EXPECT_NE(Screen(run), with_one);
  CloseWindow(run);
  EXPECT_EQ(Screen(run), with_one);
  CloseWindow(run);
  EXPECT_EQ(Screen(run), original);
  CloseWindow(run);  // an empty stack: nothing happens
  EXPECT_EQ(run.state.WindowCount, 0);
  EXPECT_EQ(Screen(run), original);
}

TEST_F(WindowTest, FrameStylesUseTheirCharacters) {
  struct Case {
    uint8_t style;
    std::array<uint8_t, 6> pieces;
  };
  const Case cases[] = {
      {0, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}}, {1, {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}},
      {2, {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC}}, {3, {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD}},
      {4, {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE}},
  };
  for (const Case& c : cases) {
    OpenWindow(t.run, 10, 5, 20, 9, c.style, 0x17, "[t]");
    EXPECT_EQ(CellAt(t.run, 10, 5).character, c.pieces[0]) << int(c.style);
    EXPECT_EQ(CellAt(t.run, 11, 5).character, c.pieces[1]) << int(c.style);
    EXPECT_EQ(CellAt(t.run, 20, 5).character, c.pieces[2]) << int(c.style);
    EXPECT_EQ(CellAt(t.run, 10, 6).character, c.pieces[3]) << int(c.style);
    EXPECT_EQ(CellAt(t.run, 10, 9).character, c.pieces[4]) << int(c.style);
    EXPECT_EQ(CellAt(t.run, 20, 9).character, c.pieces[5]) << int(c.style);
    CloseWindow(t.run);
  }
}

TEST(WindowStoreTest, RefusedStoreStopsAtOnceWithCodeZero) {
  MachineOptions options;
  options.free_memory = 32 * 1024;
  TestRun t(std::move(options));
  try {
    AllocWindowStore(t.run);
    FAIL() << "the store was granted";
  } catch (const ImmediateStop& stop) {
    EXPECT_EQ(stop.code, 0);
  }
}

}  // namespace
}  // namespace vorlane
