// A whole run as `make demo` makes it: the real binary on a copy of the
// sample installation (examples/bbs, drives C: and D:), in tmux panes of
// 80x25, 80x24 and 132x43, each stage read back as a person would see it:
// the status panel with the sort's final counts, "[ FINAL INFO ]", the
// blinking announcement, the credits, the logo with the shell prompt under
// it. The emulated screen may stand a row higher in a pane smaller than
// itself, so every stage is found by one line of it and the rest is looked
// for around that line; what lies outside a small pane is not looked for.
// VORLANE_CAPTURE_DIR=/some/dir keeps the captures (STAGE-COLUMNSxROWS.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

using testing::LookOf;
using testing::Repeated;
using testing::RowHolding;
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

class WholeRunInTmux : public ::testing::TestWithParam<PaneSize> {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir_.Path("bbs"),
                          std::filesystem::copy_options::recursive);
    script_ = dir_.WriteFile(
        "run.sh", "VORLANE_DISPLAY=terminal VORLANE_DRIVE_C=" + ShellQuoted(dir_.Path("bbs/c")) + " VORLANE_DRIVE_D=" +
                      ShellQuoted(dir_.Path("bbs/d")) + " VORLANE_LOG_DIR=" + ShellQuoted(dir_.Path("logs")) +
                      " FBB='C:\\FBB' " + ShellQuoted(VORLANE_BINARY) + "\n" + "echo $? > " +
                      ShellQuoted(dir_.Path("code.tmp")) + "\n" + "mv " + ShellQuoted(dir_.Path("code.tmp")) + " " +
                      ShellQuoted(dir_.Path("code")) + "\n" + "printf 'prompt$ '\n" + "exec sleep 600\n");
  }

  // Polls the pane (every 50 ms) until the condition holds on it.
  Screen WaitFor(const TmuxPane& pane, const std::function<bool(const Screen&)>& shown, const std::string& what) {
    Screen screen;
    EXPECT_TRUE(WaitUntil([&] { return shown(screen = pane.Screen()); }, 60)) << "never shown: " << what;
    return screen;
  }
  Screen WaitFor(const TmuxPane& pane, const std::string& text) {
    return WaitFor(
        pane, [&](const Screen& screen) { return RowHolding(screen, text) >= 0; }, text);
  }

  void Keep(const std::string& stage, const Screen& screen) {
    const char* dir = std::getenv("VORLANE_CAPTURE_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::ofstream out(std::string(dir) + "/" + stage + "-" + std::to_string(GetParam().columns) + "x" +
                      std::to_string(GetParam().rows) + ".txt");
    for (const std::string& line : screen) out << line << "\n";
  }

  // Expects the text on the row `origin + row` of the pane when that row is
  // in view; a required row must be.
  void ExpectAt(const Screen& screen, int origin, int row, const std::string& text, bool required = true) {
    const int at = origin + row;
    if (at < 0 || at >= static_cast<int>(screen.size()) || at >= GetParam().rows) {
      EXPECT_FALSE(required) << "row " << row << " (" << text << ") is out of view";
      return;
    }
    EXPECT_NE(screen[at].find(text), std::string::npos)
        << "row " << row << " should hold \"" << text << "\" but is \"" << screen[at] << "\"";
  }

  TempDir dir_;
  std::string script_;
};

TEST_P(WholeRunInTmux, PanelFinalInfoAnnouncementCreditsAndLogoAsAPersonSeesThem) {
  const PaneSize size = GetParam();
  TmuxPane pane(dir_.path(), "bash " + ShellQuoted(script_), size.columns, size.rows);

  // The status panel with the sort's final counts: 14 records, 5 of them
  // dropped (a folder and a file that are gone, a root, a path that climbs
  // out, a duplicate), 4 labels of files, 10 directories to list. The
  // listing pass is quick on the sample; its windows close 300 ms apart, and
  // the panel is the last to go.
  Screen screen = WaitFor(
      pane,
      [](const Screen& s) {
        return RowHolding(s, "Deleted entries: 5") >= 0 && RowHolding(s, "Directories: 10") >= 0 &&
               RowHolding(s, "[ Info ]") >= 0;
      },
      "the panel's final counts");
  Keep("panel", screen);
  int origin = RowHolding(screen, "\xE2\x95\x94\xE2\x95\x90[ Info ]") - 2;  // ╔═[ Info ]
  ExpectAt(screen, origin, 0, " Vorlane\xE2\x89\x88 V2.0\xE2\x9C\xA6 for FBB version 7.00x (DOS)", false);  // ≈ ✦
  ExpectAt(screen, origin, 1, Repeated("\xE2\x95\xB1", 80), false);  // the stripes: ╱
  ExpectAt(screen, origin, 4, "Records    : 14");
  ExpectAt(screen, origin, 5, "Files      : 4");
  ExpectAt(screen, origin, 6, "Directories: 10");
  ExpectAt(screen, origin, 7, "Max. Dirs  : 130");
  ExpectAt(screen, origin, 8, "Max. Record: 15000");
  ExpectAt(screen, origin, 9, "Deleted entries: 5");
  ExpectAt(screen, origin, 10, "\xE2\x95\x9A" + Repeated("\xE2\x95\x90", 26) + "\xE2\x95\x9D");  // ╚═…═╝
  ExpectAt(screen, origin, 24, "  \xCE\xA8 Tidying the download area", false);                   // Ψ
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "0") << "the cursor is hidden";

  // The listing pass's windows are closed; its final window stays.
  screen = WaitFor(pane, "Vorlane is ready!");
  Keep("final-info", screen);
  origin = RowHolding(screen, "[ FINAL INFO ]") - 8;
  ExpectAt(screen, origin, 8, "\xE2\x95\x92\xE2\x95\x90[ FINAL INFO ]");                            // ╒═
  ExpectAt(screen, origin, 11, "\xE2\x94\x82          Vorlane is ready!            \xE2\x94\x82");  // │ … │
  ExpectAt(screen, origin, 14, "\xE2\x95\x98" + Repeated("\xE2\x95\x90", 39) + "\xE2\x95\x9B");     // ╘═…═╛
  EXPECT_LT(RowHolding(screen, "[ Info ]"), 0) << "the panel's windows are closed";

  // The announcement blinks inside the final window.
  screen = WaitFor(pane, "Some ZEB info!");
  Keep("announcement", screen);
  ExpectAt(screen, origin, 11, "\xE2\x94\x82      And now...   Some ZEB info!      \xE2\x94\x82");
  const auto look = LookOf(pane.ScreenWithAttributes(), origin + 11, "And");
  ASSERT_TRUE(look.has_value());
  EXPECT_TRUE(look->blink) << "the announcement blinks";

  // The credits: the captions as text over the pictures' half blocks, once
  // the fade-in has made them visible.
  screen = WaitFor(
      pane,
      [&](const Screen& s) {
        const int row = RowHolding(s, "Main Programming:");
        if (row < 0) return false;
        const auto caption = LookOf(pane.ScreenWithAttributes(), row, "Main");
        return caption && caption->foreground != caption->background && caption->foreground != "default";
      },
      "the credits faded in");
  Keep("credits", screen);
  origin = RowHolding(screen, "Main Programming:") - 20;
  ExpectAt(screen, origin, 6, Repeated(" ", 19) + "Programming" + Repeated(" ", 21) + "Programming");
  ExpectAt(screen, origin, 11, "DOS layer");
  ExpectAt(screen, origin, 20, "Spreading:");
  ExpectAt(screen, origin, 25, "The Vorlane project", size.rows >= 30);
  int half_block_rows = 0;
  for (int row = origin + 7; row < origin + 20 && row < static_cast<int>(screen.size()); ++row) {
    half_block_rows += row >= 0 && screen[row].find("\xE2\x96\x80") != std::string::npos;  // ▀
  }
  EXPECT_GE(half_block_rows, 10) << "the pictures are shown in half blocks";

  // The logo, the exit code 0, and the prompt under the logo.
  ASSERT_TRUE(WaitUntil([&] { return dir_.Exists("code"); }, 60)) << "the run never ended";
  EXPECT_EQ(dir_.ReadFile("code"), "0\n");
  screen = WaitFor(pane, "prompt$");
  Keep("end", screen);
  origin = RowHolding(screen, "Vorlane 2.0 for FBB version 7.00x (DOS)") - 10;
  ExpectAt(screen, origin, 16, "\xE2\x96\xA0 73 de Vorlane - see you on the air!");  // ■
  const int prompt = RowHolding(screen, "prompt$");
  // The cursor is left at the start of row 22 (from 1); the exit report's
  // empty line moves it on; on the row after, the line that says where the
  // list was written, and below it the shell's prompt.
  const int list = RowHolding(screen, "vorlane: file list written to C:\\YAPP\\ALLFILES.TXT (");
  EXPECT_EQ(list, origin + 22);
  EXPECT_GT(prompt, list);
  EXPECT_EQ(screen[prompt], "prompt$");
  EXPECT_EQ(pane.Show("#{cursor_flag}"), "1") << "the cursor is visible again";
  // The run did its work: the list is there.
  EXPECT_TRUE(dir_.Exists("bbs/c/YAPP/ALLFILES.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Panes, WholeRunInTmux,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{80, 24}, PaneSize{132, 43}),
                         [](const ::testing::TestParamInfo<PaneSize>& info) {
                           return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace vorlane
