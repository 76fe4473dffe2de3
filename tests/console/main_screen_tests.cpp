#include "console/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/font.h"
#include "console/screen_assets.h"
#include "console/status_panel.h"
#include "console/windows.h"
#include "support/screen_checks.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::DacEquals;
using testing::DacIsBlack;
using testing::GiveDistinctPalette;
using testing::TestRun;

uint8_t CharAt(Run& run, int column, int row) {  // BIOS coordinates
  return run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + static_cast<size_t>(column) * 2);
}
uint8_t AttrAt(Run& run, int column, int row) {
  return run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + static_cast<size_t>(column) * 2 + 1);
}
std::string TextAt(Run& run, int column, int row, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>(CharAt(run, column + static_cast<int>(i), row));
  return text;
}

TEST(TitleBarTest, IsEightyCharactersForEveryDate) {
  const std::string head = " Vorlane\xE4 V2.0\xE1 for FBB version 7.00x (DOS)";
  for (const std::string date : {"01-01-1980", "07-03-1997", "31-12-2099", "29-02-2024"}) {
    const std::string title = TitleBarText(date);
    ASSERT_EQ(title.size(), 80u) << date;
    EXPECT_EQ(title.substr(0, head.size()), head);
    EXPECT_EQ(title.substr(head.size(), 26), std::string(26, ' '));
    EXPECT_EQ(title.substr(69), date + " ");
  }
  // A date text of another length cannot push the bar onto the next row.
  EXPECT_EQ(TitleBarText("7-3-1997").size(), 80u);
  EXPECT_EQ(TitleBarText("07-03-1997 and more").size(), 80u);
}

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GiveDistinctPalette(t.run);
    AllocWindowStore(t.run);
    t.run.state.DateText = "07-03-1997";
  }
  TestRun t;
};

TEST_F(MainScreenTest, DrawsTitleBackgroundAndBottomLineWhileBlack) {
  vorlane::Run& run = t.run;
  ShowMainScreen(run);
  EXPECT_TRUE(DacIsBlack(run.machine.vga()));
  EXPECT_EQ(run.machine.vga().BorderColour(), 1);
  // The program's font is loaded, with its own glyphs.
  for (int code = 0; code < 255; ++code) {
    const auto glyph = run.machine.vga().Glyph(static_cast<uint8_t>(code));
    ASSERT_TRUE(std::equal(glyph.begin(), glyph.end(), ScreenFont().begin() + code * 16)) << code;
  }

  EXPECT_EQ(TextAt(run, 0, 0, 80), TitleBarText("07-03-1997"));
  for (int column = 0; column < 80; ++column) ASSERT_EQ(AttrAt(run, column, 0), 0x1F) << column;
  for (int row = 1; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(CharAt(run, column, row), kStripeTile) << column << "," << row;
      ASSERT_EQ(AttrAt(run, column, row), 0x19) << column << "," << row;
    }
  }
  const std::string_view bottom = BottomLineText();
  ASSERT_EQ(bottom.size(), 80u);
  EXPECT_EQ(bottom.substr(0, 3), "  \xE3");
  EXPECT_EQ(TextAt(run, 0, 24, 80), bottom);
  for (int column = 0; column < 80; ++column) {
    ASSERT_EQ(AttrAt(run, column, 24), column < 3 ? 0x1F : 0x1E) << column;
  }
}

TEST_F(MainScreenTest, StatusPanelStandsOnTheBackgroundAndFadesIn) {
  vorlane::Run& run = t.run;
  ShowMainScreen(run);
  ShowStatusPanel(run);
  EXPECT_TRUE(DacEquals(run.machine.vga(), run.state.SavedPalette));
  EXPECT_EQ(run.state.WindowCount, 4);

  // The Info window and its labels.
  EXPECT_EQ(TextAt(run, 2, 2, 11), "\xC9\xCD[ Info ]\xCD");
  EXPECT_EQ(AttrAt(run, 2, 2), 0x1B);
  const std::pair<int, std::string> labels[] = {
      {4, "Records    :     "}, {5, "Files      :     "},  {6, "Directories:     "},
      {7, "Max. Dirs  : 130"},  {8, "Max. Record: 15000"}, {9, "Deleted entries: "},
  };
  for (const auto& [row, label] : labels) {
    EXPECT_EQ(TextAt(run, 4, row, label.size()), label) << row;
    for (size_t i = 0; i < label.size(); ++i) ASSERT_EQ(AttrAt(run, 4 + static_cast<int>(i), row), 0x17);
  }

  // The three progress windows: title, scale line, empty bar.
  const std::tuple<int, std::string> windows[] = {
      {2, "[ Sorting YAPPLBL.DAT ]"}, {7, "[ Reality Check ]"}, {12, "[ Creating Index ]"}};
  for (const auto& [top, title] : windows) {
    EXPECT_EQ(TextAt(run, 33, top, 2), "\xC9\xCD") << title;
    EXPECT_EQ(TextAt(run, 35, top, title.size()), title);
    EXPECT_EQ(CharAt(run, 76, top), 0xBB) << title;
    EXPECT_EQ(AttrAt(run, 33, top), 0x7F) << title;
    EXPECT_EQ(TextAt(run, 35, top + 1, 40), "0%                50%               100%") << title;
    EXPECT_EQ(TextAt(run, 35, top + 2, 40), std::string(40, '\xDB')) << title;
    for (int column = 35; column < 75; ++column) {
      ASSERT_EQ(AttrAt(run, column, top + 1), 0x70);
      ASSERT_EQ(AttrAt(run, column, top + 2), 0x70);
    }
    EXPECT_EQ(TextAt(run, 33, top + 3, 2), "\xC8\xCD") << title;
  }

  // Around the windows the stripes stay, darkened where the shadows fall: two
  // columns right of a frame and the row below it, two columns in.
  const struct {
    int column, row;
    uint8_t attribute;
  } around[] = {
      {30, 3, 0x08},  {31, 10, 0x08}, {4, 11, 0x08},  {31, 11, 0x08},  // the Info window's shadow
      {3, 11, 0x19},  {32, 5, 0x19},  {30, 2, 0x19},  {0, 12, 0x19},
      {77, 3, 0x08},  {78, 5, 0x08},  {35, 6, 0x08},  {79, 4, 0x19},   // the first progress window's
      {35, 16, 0x08}, {34, 16, 0x19}, {33, 17, 0x19}, {50, 20, 0x19},  // and the last one's
  };
  for (const auto& cell : around) {
    EXPECT_EQ(CharAt(run, cell.column, cell.row), kStripeTile) << cell.column << "," << cell.row;
    EXPECT_EQ(AttrAt(run, cell.column, cell.row), cell.attribute) << cell.column << "," << cell.row;
  }
}

TEST_F(MainScreenTest, CountersAndBarsStandInTheirPlacesInTheirColours) {
  vorlane::Run& run = t.run;
  ShowMainScreen(run);
  ShowStatusPanel(run);
  // BIOS column and row of each value; bright white on blue while counting,
  // yellow on blue when final.
  const struct {
    PanelCount count;
    PanelShade shade;
    int64_t value;
    int column, row;
    uint8_t attribute;
  } counts[] = {
      {PanelCount::Records, PanelShade::Final, 15000, 17, 4, 0x1E},
      {PanelCount::Files, PanelShade::Counting, 7, 17, 5, 0x1F},
      {PanelCount::Files, PanelShade::Final, 12, 17, 5, 0x1E},
      {PanelCount::Directories, PanelShade::Counting, 129, 17, 6, 0x1F},
      {PanelCount::Directories, PanelShade::Final, 130, 17, 6, 0x1E},
      {PanelCount::Deleted, PanelShade::Counting, 3, 21, 9, 0x1F},
      {PanelCount::Deleted, PanelShade::Final, 65535, 21, 9, 0x1E},
  };
  for (const auto& c : counts) {
    ShowCount(run, c.count, c.value, c.shade);
    const std::string text = std::to_string(c.value);
    EXPECT_EQ(TextAt(run, c.column, c.row, text.size()), text) << c.row;
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(AttrAt(run, c.column + static_cast<int>(i), c.row), c.attribute);
  }

  // The Records counter of the sort goes out only in a retrace, in light
  // grey on blue; with no display every 64th look is one.
  ShowCount(run, PanelCount::Records, 0, PanelShade::Final);
  int calls = 0;
  while (CharAt(run, 17, 4) == '0' && calls < 64)
    ShowCountInRetrace(run, PanelCount::Records, ++calls, PanelShade::Counting);
  EXPECT_GT(calls, 1) << "written outside a retrace";
  EXPECT_EQ(TextAt(run, 17, 4, std::to_string(calls).size()), std::to_string(calls));
  EXPECT_EQ(AttrAt(run, 17, 4), 0x17);

  // Each bar in its window's bar line, in its own colour, from column 35;
  // a bar of as many eighths as the last one drawn is not drawn again.
  const struct {
    PanelBar bar;
    uint16_t value, total;
    int row;
    uint8_t attribute;
    size_t cells;
  } bars[] = {
      {PanelBar::Sort, 1, 2, 4, 0x04, 20},
      {PanelBar::Check, 1, 4, 9, 0x02, 10},
      {PanelBar::Index, 3, 4, 14, 0x09, 30},
  };
  for (const auto& b : bars) {
    ShowBar(run, b.bar, b.value, b.total);
    EXPECT_EQ(TextAt(run, 35, b.row, b.cells), std::string(b.cells, '\xDB')) << b.row;
    EXPECT_EQ(AttrAt(run, 35, b.row), b.attribute) << b.row;
    EXPECT_EQ(AttrAt(run, 35 + static_cast<int>(b.cells), b.row), 0x70) << "the rest stays empty";
  }
  ShowBar(run, PanelBar::Sort, 3, 4);
  EXPECT_EQ(AttrAt(run, 35 + 20, 4), 0x70) << "the same eighths as the Index bar's";

  ShowInBarPlace(run, PanelBar::Check, " \xFE message");
  EXPECT_EQ(TextAt(run, 35, 9, 10), " \xFE message");
  EXPECT_EQ(AttrAt(run, 35, 9), 0x0E);
}

}  // namespace
}  // namespace vorlane
