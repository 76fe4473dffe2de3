// The screens on a real terminal: tmux runs the screens alone (the test
// program vorlane_screens: main screen, status panel, the end of a listing
// pass, the closing show) in panes of 80x25, 80x24 and 132x43, and each stage
// is read back as a person would see it. The emulated screen may stand a row
// higher or lower in a pane smaller than itself, so every stage is found by
// one line of it, and the rest is looked for around that line; what lies
// outside a small pane is not looked for. VORLANE_CAPTURE_DIR=/some/dir keeps
// the captures there (NAME-COLUMNSxROWS.txt).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

using testing::ShellQuoted;
using testing::TempDir;
using testing::TmuxInstalled;
using testing::TmuxPane;
using testing::WaitUntil;

using Screen = std::vector<std::string>;

struct PaneSize {
  int columns, rows;
};

void PrintTo(const PaneSize& size, std::ostream* out) { *out << size.columns << "x" << size.rows; }

int RowHolding(const Screen& screen, const std::string& text) {
  for (size_t row = 0; row < screen.size(); ++row) {
    if (screen[row].find(text) != std::string::npos) return static_cast<int>(row);
  }
  return -1;
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The look of the first cell of a text on a line of `capture-pane -e`
// output: tmux carries colours and attributes from line to line, so the
// sequences are followed from the first line on. A text whose cells change
// colour holds sequences itself: look for its first word.
struct Look {
  bool blink = false;
  std::string foreground = "default", background = "default";
};

std::optional<Look> LookOf(const Screen& with_attributes, int row, const std::string& text) {
  Look look;
  for (int r = 0; r <= row && r < static_cast<int>(with_attributes.size()); ++r) {
    const std::string& line = with_attributes[r];
    const size_t stop = r == row ? line.find(text) : line.size();
    if (r == row && stop == std::string::npos) return std::nullopt;
    for (size_t at = line.find("\x1b["); at < stop; at = line.find("\x1b[", at + 1)) {
      const size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", at + 2);
      if (end == std::string::npos || line[end] != 'm') continue;
      std::vector<std::string> params;
      std::string param;
      for (size_t i = at + 2; i <= end; ++i) {
        if (line[i] == ';' || i == end) {
          params.push_back(param);
          param.clear();
        } else {
          param += line[i];
        }
      }
      for (size_t i = 0; i < params.size(); ++i) {
        const std::string& p = params[i];
        if (p.empty() || p == "0") look = Look{};
        else if (p == "5") look.blink = true;
        else if (p == "25") look.blink = false;
        else if (p == "39") look.foreground = "default";
        else if (p == "49") look.background = "default";
        else if ((p == "38" || p == "48") && i + 1 < params.size()) {
          const size_t count = params[i + 1] == "5" ? 2 : 4;
          std::string colour;
          for (size_t k = i + 1; k <= i + count && k < params.size(); ++k) colour += params[k] + ";";
          (p == "38" ? look.foreground : look.background) = colour;
          i += count;
        }
      }
    }
  }
  return look;
}

class ScreensInTmux : public ::testing::TestWithParam<PaneSize> {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    dir_.MakeDir("go");
    script_ = dir_.WriteFile("run.sh", "VORLANE_DISPLAY=terminal " + ShellQuoted(VORLANE_SCREENS_BINARY) + " " +
                                           ShellQuoted(dir_.Path("go")) + "\n" +
                                           "echo $? > " + ShellQuoted(dir_.Path("code.tmp")) + "\n" +
                                           "mv " + ShellQuoted(dir_.Path("code.tmp")) + " " +
                                           ShellQuoted(dir_.Path("code")) + "\n" +
                                           "printf 'prompt$ '\n"
                                           "exec sleep 600\n");
  }

  // Waits until the text is on the pane; the pane then.
  Screen WaitFor(const TmuxPane& pane, const std::string& text) {
    Screen screen;
    EXPECT_TRUE(WaitUntil([&] { return RowHolding(screen = pane.Screen(), text) >= 0; }, 40))
        << "never shown: " << text;
    return screen;
  }

  void Keep(const std::string& name, const Screen& screen) {
    const char* dir = std::getenv("VORLANE_CAPTURE_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::ofstream out(std::string(dir) + "/" + name + "-" + std::to_string(GetParam().columns) + "x" +
                      std::to_string(GetParam().rows) + ".txt");
    for (const std::string& line : screen) out << line << "\n";
  }

  // Expects the text on the row `offset + row` of the pane when that row is in
  // view; a required row must be.
  void ExpectAt(const Screen& screen, int offset, int row, const std::string& text, bool required = true) {
    const int at = offset + row;
    if (at < 0 || at >= static_cast<int>(screen.size()) || at >= GetParam().rows) {
      EXPECT_FALSE(required) << "row " << row << " (" << text << ") is out of view";
      return;
    }
    EXPECT_NE(screen[at].find(text), std::string::npos)
        << "row " << row << " should hold \"" << text << "\" but is \"" << screen[at] << "\"";
  }

  void TouchGo(const std::string& name) { dir_.WriteFile("go/" + name, ""); }

  TempDir dir_;
  std::string script_;
};

TEST_P(ScreensInTmux, PanelFinalWindowAnnouncementCreditsAndLogoAsAPersonSeesThem) {
  const PaneSize size = GetParam();
  TmuxPane pane(dir_.path(), "bash " + ShellQuoted(script_), size.columns, size.rows);

  // The status panel on the main screen, with the counts written into it.
  Screen screen = WaitFor(pane, "Processing Dir.");
  ASSERT_TRUE(WaitUntil([&] { return RowHolding(screen = pane.Screen(), "Deleted entries: 17") >= 0; }));
  Keep("panel", screen);
  int origin = RowHolding(screen, "\xE2\x95\x94\xE2\x95\x90[ Info ]") - 2;  // ╔═[ Info ]
  ExpectAt(screen, origin, 0, " Vorlane\xE2\x89\x88 V2.0\xE2\x9C\xA6 for FBB version 7.00x (DOS)", false);  // ≈ ✦
  ExpectAt(screen, origin, 0, "07-03-1997", false);
  ExpectAt(screen, origin, 1, Repeated("\xE2\x95\xB1", 80), false);  // the stripes: ╱
  ExpectAt(screen, origin, 2, "\xE2\x95\x94\xE2\x95\x90[ Sorting YAPPLBL.DAT ]");
  ExpectAt(screen, origin, 3, "0%                50%               100%");
  ExpectAt(screen, origin, 4, "Records    : 1234");
  ExpectAt(screen, origin, 4, Repeated("\xE2\x96\x88", 40));  // the sort's full bar: █
  ExpectAt(screen, origin, 5, "Files      : 987");
  ExpectAt(screen, origin, 6, "Directories: 42");
  ExpectAt(screen, origin, 7, "Max. Dirs  : 130");
  ExpectAt(screen, origin, 7, "[ Reality Check ]");
  ExpectAt(screen, origin, 8, "Max. Record: 15000");
  ExpectAt(screen, origin, 9, "Deleted entries: 17");
  ExpectAt(screen, origin, 10, "\xE2\x95\x9A" + Repeated("\xE2\x95\x90", 26) + "\xE2\x95\x9D");  // ╚═…═╝
  ExpectAt(screen, origin, 12, "[ Creating Index ]");
  ExpectAt(screen, origin, 24, "  \xCE\xA8 Tidying the download area of your FBB packet-radio BBS", false);  // Ψ
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "0") << "the cursor is hidden";

  // The listing pass's windows close; its final window stays.
  TouchGo("panel");
  screen = WaitFor(pane, "[ FINAL INFO ]");
  Keep("final-info", screen);
  origin = RowHolding(screen, "[ FINAL INFO ]") - 8;
  ExpectAt(screen, origin, 11, "\xE2\x94\x82          Vorlane is ready!            \xE2\x94\x82");  // │ … │
  EXPECT_LT(RowHolding(screen, "[ Info ]"), 0) << "the panel's windows are closed";

  // The announcement blinks inside the final window.
  TouchGo("final");
  screen = WaitFor(pane, "Some ZEB info!");
  Keep("announcement", screen);
  const int announcement = RowHolding(screen, "Some ZEB info!");
  EXPECT_EQ(announcement, origin + 11);
  ExpectAt(screen, origin, 11, "\xE2\x94\x82      And now...   Some ZEB info!      \xE2\x94\x82");
  ExpectAt(screen, origin, 8, "[ FINAL INFO ]");
  const auto look = LookOf(pane.ScreenWithAttributes(), announcement, "And");
  ASSERT_TRUE(look.has_value());
  EXPECT_TRUE(look->blink) << "the announcement blinks";

  // The credits: the captions as text over the pictures' half blocks.
  screen = WaitFor(pane, "Main Programming:");
  // The pictures are drawn while black: wait for the fade-in to show them.
  const auto captions_visible = [&] {
    const Screen attributes = pane.ScreenWithAttributes();
    const int row = RowHolding(screen = pane.Screen(), "Main Programming:");
    if (row < 0) return false;
    const auto caption = LookOf(attributes, row, "Main");
    return caption && caption->foreground != caption->background && caption->foreground != "default";
  };
  EXPECT_TRUE(WaitUntil(captions_visible, 10)) << "the credits fade in";
  Keep("credits", screen);
  origin = RowHolding(screen, "Programming") - 6;
  ExpectAt(screen, origin, 6, Repeated(" ", 19) + "Programming" + Repeated(" ", 21) + "Programming");
  ExpectAt(screen, origin, 11, "DOS layer");
  ExpectAt(screen, origin, 11, "Video and terminal");
  ExpectAt(screen, origin, 20, "Spreading:");
  ExpectAt(screen, origin, 20, "Main Programming:");
  ExpectAt(screen, origin, 25, "FBB packet radio", size.rows >= 30);
  ExpectAt(screen, origin, 25, "The Vorlane project", size.rows >= 30);
  int half_block_rows = 0;
  for (int row = origin + 7; row < origin + 20 && row < static_cast<int>(screen.size()); ++row) {
    half_block_rows += row >= 0 && screen[row].find("\xE2\x96\x80") != std::string::npos;  // ▀
  }
  EXPECT_GE(half_block_rows, 10) << "the pictures are shown in half blocks";

  // The logo, with the prompt under it.
  ASSERT_TRUE(WaitUntil([&] { return dir_.Exists("code"); }, 40)) << "the show never ended";
  EXPECT_EQ(dir_.ReadFile("code"), "0\n");
  ASSERT_TRUE(WaitUntil([&] { return RowHolding(screen = pane.Screen(), "prompt$") >= 0; }));
  Keep("logo", screen);
  origin = RowHolding(screen, "Vorlane 2.0 for FBB version 7.00x (DOS)") - 10;
  ExpectAt(screen, origin, 1, "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x80   \xE2\x96\x88\xE2\x96\x88\xE2\x96\x80");  // V
  ExpectAt(screen, origin, 12, "Sorts and compacts YAPPLBL.DAT, describes");
  ExpectAt(screen, origin, 16, "\xE2\x96\xA0 73 de Vorlane - see you on the air!");  // ■
  // The cursor is left at the start of row 22 (counting from 1); the exit
  // report's empty line then moves it on, so the shell's prompt comes on the
  // next row.
  for (const int row : {origin + 20, origin + 21}) {
    if (row >= 0 && row < static_cast<int>(screen.size()) && row != size.rows - 1) {
      EXPECT_EQ(screen[row], "") << "row " << row - origin << " of the logo stays empty";
    }
  }
  const int prompt = RowHolding(screen, "prompt$");
  EXPECT_EQ(prompt, std::min(origin + 22, size.rows - 1));
  EXPECT_EQ(screen[prompt], "prompt$");
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "1") << "the cursor is visible again";
}

INSTANTIATE_TEST_SUITE_P(Panes, ScreensInTmux,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{80, 24}, PaneSize{132, 43}),
                         [](const ::testing::TestParamInfo<PaneSize>& info) {
                           return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace vorlane
