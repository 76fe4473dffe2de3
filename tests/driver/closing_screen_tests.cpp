#include "driver/closing_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/delay.h"
#include "console/fades.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/screen_assets.h"
#include "console/windows.h"
#include "platform/exit.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::CentrePicturePixel;
using testing::CornerPicturePixel;
using testing::DacEquals;
using testing::DacIsBlack;
using testing::GiveDistinctPalette;
using testing::GraphicsCellsShow;
using testing::TempDir;
using testing::TestRun;

// Watches every change of the video model: how many came while mode 12h was
// on and some colour was not black.
class VisibleChangeCounter : public VideoListener {
 public:
  explicit VisibleChangeCounter(const VideoHardware& vga) : vga_(vga) {}
  void VideoChanged(bool) override {
    if (vga_.Mode() == kGraphicsMode && !DacIsBlack(vga_)) ++visible_graphics_changes;
  }
  bool InRetrace() override { return (++looks_ & 1) != 0; }
  int visible_graphics_changes = 0;

 private:
  const VideoHardware& vga_;
  unsigned looks_ = 0;
};

// What the screen held when the show asked for a delay.
struct DelaySeen {
  unsigned ms;
  uint8_t mode;
  bool black;
  bool pictures_drawn;  // every pixel of the five pictures (above their name rows) in place
  bool graphics_blank;  // no pixel lit
  int visible_graphics_changes;
};

// Whether a pixel lies in a cell that a caption or a name is written into.
bool UnderText(int x, int y) {
  for (const CreditsText& text : kCreditsTexts) {
    if (y / 16 == text.row && x / 8 >= text.column && x / 8 < text.column + static_cast<int>(text.text.size()))
      return true;
  }
  return false;
}

bool PicturesDrawn(const VideoHardware& vga) {
  const std::pair<int, int> places[] = {{424, 113}, {160, 113}, {424, 338}, {160, 338}};
  for (int number = 1; number <= 4; ++number) {
    const auto [left, top] = places[number - 1];
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (UnderText(left + x, top + y)) continue;
        if (vga.Pixel(left + x, top + y) != CornerPicturePixel(number, x, y)) return false;
      }
    }
  }
  for (int y = 0; y < kCentrePictureHeight; ++y) {
    for (int x = 0; x < kCentrePictureWidth; ++x) {
      if (UnderText(232 + x, 112 + y)) continue;
      if (vga.Pixel(232 + x, 112 + y) != CentrePicturePixel(x, y)) return false;
    }
  }
  return true;
}

bool GraphicsBlank(const VideoHardware& vga) {
  for (int plane = 0; plane < 4; ++plane)
    for (size_t offset = 0; offset < 80 * 480; ++offset)
      if (vga.PlaneByte(plane, offset) != 0) return false;
  return true;
}

class ClosingScreenTest : public ::testing::Test {
 protected:
  // The show plays only where someone can see it: with no display, for the
  // screenshots of its stages.
  MachineOptions Watched(MachineOptions options = {}) {
    options.screenshot_folder = shots.Path("shots");
    return options;
  }

  void SetUp() override { Prepare(t); }

  // As the run leaves it: blinking on, the palette saved, the final window
  // of the listing pass standing, the cursor hidden.
  static void Prepare(TestRun& test) {
    vorlane::Run& run = test.run;
    GiveDistinctPalette(run);
    EnableBlink(run);
    AllocWindowStore(run);
    OpenWindow(run, 20, 9, 60, 15, 4, 0x71, "[ FINAL INFO ]");
    WriteAt(run, 30, 11, 0x78, "Vorlane is ready!");
    HideCursor(run);
  }

  // Runs the show to its end, noting each delay and what the screen showed.
  int Show(TestRun& test, bool look_at_pixels) {
    vorlane::Run& run = test.run;
    VideoHardware& vga = run.machine.vga();
    VisibleChangeCounter counter(vga);
    vga.SetListener(&counter);
    run.delay_recorder = [&](unsigned ms) {
      const bool graphics = vga.Mode() == kGraphicsMode;
      seen.push_back({ms, vga.Mode(), DacIsBlack(vga), look_at_pixels && graphics && PicturesDrawn(vga),
                      look_at_pixels && graphics && GraphicsBlank(vga), counter.visible_graphics_changes});
      if (ms == 4000) {
        announcement = {TextAt(run, 26, 11, 27), AttrAt(run, 26, 11), vga.BlinkEnabled(), TextAt(run, 19, 11, 2),
                        TextAt(run, 58, 11, 2)};
      }
      if (ms == 7000) {
        for (const CreditsText& text : kCreditsTexts) {
          captions_shown += GraphicsCellsShow(vga, text.column, text.row, text.text, text.attribute & 0x0F);
        }
      }
    };
    int code = -1;
    try {
      ShowClosingScreen(run);
    } catch (const RunExit& exit) {
      code = exit.code;
    }
    vga.SetListener(&run.machine.display());
    return code;
  }

  static std::string TextAt(vorlane::Run& run, int column, int row, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i)
      text += static_cast<char>(run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + (column + i) * 2));
    return text;
  }
  static uint8_t AttrAt(vorlane::Run& run, int column, int row) {
    return run.machine.vga().TextByte(static_cast<size_t>(row) * 160 + static_cast<size_t>(column) * 2 + 1);
  }

  TempDir shots;
  TestRun t{Watched()};
  std::vector<DelaySeen> seen;
  struct {
    std::string text;
    uint8_t attribute = 0;
    bool blink = false;
    std::string frame_left, frame_right;
  } announcement;
  int captions_shown = 0;
};

std::vector<unsigned> Steps(unsigned ms) { return std::vector<unsigned>(64, ms); }

TEST_F(ClosingScreenTest, AsksForItsDelaysInOrder) {
  ASSERT_EQ(Show(t, false), 0);
  std::vector<unsigned> expected = {2000, 4000};
  for (const auto& part : {Steps(5), Steps(5), Steps(5), std::vector<unsigned>{7000}, Steps(5), Steps(1), Steps(5)})
    expected.insert(expected.end(), part.begin(), part.end());
  std::vector<unsigned> asked;
  for (const DelaySeen& delay : seen) asked.push_back(delay.ms);
  EXPECT_EQ(asked, expected);
}

TEST_F(ClosingScreenTest, AnnouncesBlinkingInsideTheFinalWindow) {
  ASSERT_EQ(Show(t, false), 0);
  EXPECT_EQ(announcement.text, kAnnouncement);
  EXPECT_EQ(announcement.attribute, 0xCE);
  EXPECT_TRUE(announcement.blink);
  // Inside the final window (BIOS columns 20 to 58, rows 9 to 13): the
  // frame still stands around it.
  EXPECT_EQ(announcement.frame_left, "\xB3 ");
  EXPECT_EQ(announcement.frame_right, " \xB3");
}

TEST_F(ClosingScreenTest, DrawsThePicturesWhileEveryColourIsBlack) {
  ASSERT_EQ(Show(t, true), 0);
  // Delays 2 to 65: the text screen fades; 66 to 129: after the switch to
  // mode 12h, the default palette fades; 130 on: the credits fade in.
  ASSERT_GE(seen.size(), 131u);
  const DelaySeen& before = seen[129];  // the last step of the second fade-out
  const DelaySeen& after = seen[130];   // the first step of the fade-in
  EXPECT_EQ(before.mode, kGraphicsMode);
  EXPECT_TRUE(before.black);
  EXPECT_TRUE(before.graphics_blank) << "nothing is drawn before the screen is black";
  EXPECT_TRUE(after.black);
  EXPECT_TRUE(after.pictures_drawn) << "everything is drawn before the first colour comes up";
  EXPECT_EQ(after.visible_graphics_changes, before.visible_graphics_changes)
      << "every change in between happened while all colours were black";
  const DelaySeen& credits = seen[194];  // the 7000 ms
  ASSERT_EQ(credits.ms, 7000u);
  EXPECT_TRUE(credits.pictures_drawn);
  EXPECT_FALSE(credits.black);
  EXPECT_EQ(captions_shown, 8) << "every caption and name in its place and colour";
}

TEST_F(ClosingScreenTest, EndsOnTheLogoInTheModeItStartedWithTheCursorOnRowTwentyTwo) {
  for (const uint8_t start_mode : {uint8_t{3}, uint8_t{7}}) {
    MachineOptions options;
    options.start_mode = start_mode;
    TestRun test(Watched(std::move(options)));
    Prepare(test);
    seen.clear();
    ASSERT_EQ(Show(test, false), 0) << int(start_mode);
    VideoHardware& vga = test.run.machine.vga();
    EXPECT_EQ(vga.Mode(), start_mode);
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(vga.TextByte(i), LogoPicture()[6 + i]) << i;
    EXPECT_TRUE(DacEquals(vga, test.run.state.SavedPalette));
    EXPECT_EQ(vga.CursorRow(), 21);
    EXPECT_EQ(vga.CursorColumn(), 0);
    EXPECT_TRUE(vga.CursorVisible());
    EXPECT_EQ(vga.CursorStart(), 5);
    EXPECT_EQ(vga.CursorEnd(), 6);
    // The logo came up from black.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen[seen.size() - 64 - 1].black);
  }
}

// With no display and no screenshots nobody sees the show: it asks for no
// delay, draws no picture, and ends on the screen a played show ends on,
// with code 0.
TEST_F(ClosingScreenTest, UnseenItEndsAtOnceOnTheScreenAPlayedShowEndsOn) {
  for (const uint8_t start_mode : {uint8_t{3}, uint8_t{7}}) {
    MachineOptions options;
    options.start_mode = start_mode;
    TestRun played(Watched(options));
    Prepare(played);
    ASSERT_EQ(Show(played, false), 0);
    TestRun unseen(options);
    Prepare(unseen);
    seen.clear();
    ASSERT_EQ(Show(unseen, false), 0) << int(start_mode);
    EXPECT_TRUE(seen.empty()) << "no delay asked";
    const VideoHardware& a = played.run.machine.vga();
    const VideoHardware& b = unseen.run.machine.vga();
    EXPECT_EQ(b.Mode(), a.Mode());
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(b.TextByte(i), a.TextByte(i)) << i;
    EXPECT_TRUE(DacEquals(b, played.run.state.SavedPalette));
    EXPECT_EQ(unseen.run.state.FadeLevel, played.run.state.FadeLevel);
    EXPECT_EQ(b.CursorRow(), a.CursorRow());
    EXPECT_EQ(b.CursorColumn(), a.CursorColumn());
    EXPECT_EQ(b.CursorVisible(), a.CursorVisible());
  }
}

// A key cuts any delay of the show short, a fade's steps among them: the
// show goes at once to its last screen, as a normal end leaves it (the mode
// it started in, the display's own font, every colour as saved, the logo,
// the cursor on row 22), and ends with code 0.
TEST_F(ClosingScreenTest, AKeyAtAnyDelaySkipsToTheLastScreenAsANormalEndLeavesIt) {
  // The delays: 0 and 1 the text screen's waits; 40 in its fade; 100 in the
  // fade after the switch to mode 12h; 194 the credits; 300 the logo's fade-in.
  for (const size_t key_at : {size_t{0}, size_t{1}, size_t{40}, size_t{100}, size_t{194}, size_t{300}}) {
    for (const uint8_t start_mode : {uint8_t{3}, uint8_t{7}}) {
      MachineOptions options;
      options.start_mode = start_mode;
      TestRun test(Watched(std::move(options)));
      Prepare(test);
      VideoHardware& vga = test.run.machine.vga();
      const std::array<uint8_t, 16> program_glyph = {0xFF, 0x81, 0x81, 0xFF};
      vga.SetGlyph(0xB0, program_glyph);  // as the program's font has it
      seen.clear();
      size_t delays = 0;
      test.run.key_in_delay = [&] { return delays++ == key_at; };
      ASSERT_EQ(Show(test, false), 0) << key_at;
      EXPECT_EQ(seen.size(), key_at + 1) << "no delay after the key";
      EXPECT_EQ(vga.Mode(), start_mode) << key_at;
      for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(vga.TextByte(i), LogoPicture()[6 + i]) << key_at << " " << i;
      EXPECT_TRUE(DacEquals(vga, test.run.state.SavedPalette)) << key_at;
      EXPECT_EQ(test.run.state.FadeLevel, kTopFadeLevel);
      for (int code = 0; code < 256; ++code) {
        const auto glyph = vga.Glyph(static_cast<uint8_t>(code));
        ASSERT_TRUE(std::equal(glyph.begin(), glyph.end(), BiosFont().begin() + code * 16))
            << key_at << ": the display's own font, glyph " << code;
      }
      EXPECT_EQ(vga.CursorRow(), 21);
      EXPECT_EQ(vga.CursorColumn(), 0);
      EXPECT_TRUE(vga.CursorVisible());
      EXPECT_FALSE(test.run.keys_cut_delays) << "only the show is cut short";
    }
  }
}

// Outside the show a key cuts nothing: the delays of the listing pass and
// the fades of the main screen run whole.
TEST_F(ClosingScreenTest, KeysCutOnlyTheShowsDelays) {
  t.run.key_in_delay = [] { return true; };
  std::vector<unsigned> asked;
  t.run.delay_recorder = [&](unsigned ms) { asked.push_back(ms); };
  Delay(t.run, 300);
  FadeOut(t.run, 5);
  EXPECT_EQ(asked.size(), 65u);
}

}  // namespace
}  // namespace vorlane
