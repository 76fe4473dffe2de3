#include "console/main_screen.h"

#include "console/fades.h"
#include "console/font.h"
#include "console/screen.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr size_t kScreenColumns = 80;
constexpr uint8_t kTitleAttribute = 0x1F;       // bright white on blue
constexpr uint8_t kBackgroundAttribute = 0x19;  // light blue on blue
constexpr uint8_t kBottomLineAttribute = 0x1E;  // yellow on blue
constexpr uint8_t kBottomMarkAttribute = 0x1F;
constexpr uint8_t kBlueBorder = 1;
constexpr uint16_t kFadeDelayMs = 10;

constexpr std::string_view kBottomLine =
    "  \xE3 Tidying the download area of your FBB packet-radio BBS and writing its list ";
static_assert(kBottomLine.size() == kScreenColumns);

}  // namespace

std::string TitleBarText(std::string_view date_text) {
  std::string title = " Vorlane";
  title += static_cast<char>(kNameMark);
  title += " V";
  title += kVersionText;
  title += " for FBB version 7.00x (DOS)";
  title += std::string(26, ' ');
  title += date_text;
  title += ' ';
  // A date text is always ten characters; should one not be, the bar still
  // stays on its row.
  title.resize(kScreenColumns, ' ');
  return title;
}

std::string_view BottomLineText() { return kBottomLine; }

void ShowMainScreen(Run& run) {
  LoadFont(run);
  FadeOut(run, kFadeDelayMs);
  SetBorderColour(run, kBlueBorder);
  ClearTextScreen(run);
  PokeText(run, 0, 0, TitleBarText(run.state.DateText), kTitleAttribute);
  const std::string background(kScreenColumns, static_cast<char>(kStripeTile));
  for (uint8_t row = 1; row <= 24; ++row) WriteAt(run, 0, row, kBackgroundAttribute, background);
  WriteAt(run, 0, 24, kBottomLineAttribute, kBottomLine);
  WriteAt(run, 0, 24, kBottomMarkAttribute, kBottomLine.substr(0, 3));
}

}  // namespace vorlane
