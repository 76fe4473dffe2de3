#include "driver/closing_screen.h"

#include "console/delay.h"
#include "console/fades.h"
#include "console/logo_picture.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/vga_pictures.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint8_t kAnnouncementColumn = 26, kAnnouncementRow = 11;
constexpr uint16_t kAnnouncementAttribute = 0xCE;  // blinking bright yellow on red
constexpr unsigned kFinalWindowMs = 2000;
constexpr unsigned kAnnouncementMs = 4000;
constexpr unsigned kCreditsMs = 7000;
constexpr uint16_t kFadeStepMs = 5;
constexpr uint16_t kBlackenStepMs = 1;

struct CornerPlace {
  int number;
  uint16_t offset;
};

// Storage order: top right, top left, bottom right, bottom left.
constexpr std::array<CornerPlace, 4> kCornerPlaces = {{{1, 9093}, {2, 9060}, {3, 27093}, {4, 27060}}};

}  // namespace

// Under each caption, the part of the program (or the project itself) the
// picture below it stands for.
const std::array<CreditsText, 8> kCreditsTexts = {{
    {19, 6, 0x39, "Programming"},
    {19, 11, 0x33, "DOS layer"},
    {51, 6, 0x39, "Programming"},
    {51, 11, 0x33, "Video and terminal"},
    {49, 20, 0x39, "Main Programming:"},
    {50, 25, 0x33, "The Vorlane project"},
    {19, 20, 0x39, "Spreading:"},
    {17, 25, 0x33, "FBB packet radio"},
}};

namespace {

void PlayShow(Run& run) {
  Delay(run, kFinalWindowMs);
  HideCursor(run);
  WriteAt(run, kAnnouncementColumn, kAnnouncementRow, kAnnouncementAttribute, kAnnouncement);
  run.machine.Screenshot("announcement");
  Delay(run, kAnnouncementMs);
  FadeOut(run, kFadeStepMs);

  const uint8_t SavedVideoMode = GetVideoMode(run);
  SetVideoMode(run, kGraphicsMode);
  // The mode set brought the default palette back: black again before drawing.
  FadeOut(run, kFadeStepMs);
  DrawCentrePicture(run);
  for (const CornerPlace& place : kCornerPlaces) DrawCornerPicture(run, place.number, place.offset);
  for (const CreditsText& text : kCreditsTexts) WriteAt(run, text.column, text.row, text.attribute, text.text);
  FadeIn(run, kFadeStepMs);
  run.machine.Screenshot("credits");
  Delay(run, kCreditsMs);
  FadeOut(run, kFadeStepMs);

  // Back to the run's text mode, which clears the screen and restores the
  // display's own font.
  SetVideoMode(run, SavedVideoMode);
  HideCursor(run);
  FadeOut(run, kBlackenStepMs);
  ShowLogoPicture(run);
  FadeIn(run, kFadeStepMs);
}

// What the show ends with, at once: the run's text mode (which clears the
// screen and restores the display's own font), the logo, every colour as
// saved.
void ShowLastScreen(Run& run, uint8_t run_mode) {
  SetVideoMode(run, run_mode);
  HideCursor(run);
  ShowLogoPicture(run);
  run.state.FadeLevel = kTopFadeLevel;
  SetPaletteLevel(run, kTopFadeLevel);
}

}  // namespace

void ShowClosingScreen(Run& run) {
  const uint8_t run_mode = GetVideoMode(run);
  // A show that nobody sees and no screenshot keeps costs nothing: it ends
  // at once where every show ends.
  if (!run.machine.display().ScreenSeen() && !run.machine.screenshots().enabled()) {
    ShowLastScreen(run, run_mode);
  } else {
    try {
      KeyCutsDelays keys(run);
      PlayShow(run);
    } catch (const DelayCutByKey&) {
      ShowLastScreen(run, run_mode);
    }
  }
  run.machine.crt().GotoXY(1, 22);
  ShowCursor(run);
  run.machine.Screenshot("logo");
  EndRun(0);
}

void EndWithoutClosingShow(Run& run) {
  Crt& crt = run.machine.crt();
  crt.GotoXY(1, kTextRows);
  ShowCursor(run);
  EndRun(0);
}

}  // namespace vorlane
