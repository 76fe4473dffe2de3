#include "console/status_panel.h"

#include <array>
#include <string>
#include <string_view>

#include "console/fades.h"
#include "console/progress_bar.h"
#include "console/screen.h"
#include "console/windows.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint8_t kDoubleFrame = 2;
constexpr uint8_t kInfoWindowAttribute = 0x1B;
constexpr uint8_t kInfoLabelAttribute = 0x17;
constexpr uint8_t kProgressWindowAttribute = 0x7F;
constexpr uint8_t kProgressLineAttribute = 0x70;
constexpr uint8_t kLabelColumn = 4;
constexpr uint8_t kProgressColumn = 35;
constexpr uint16_t kFadeDelayMs = 10;

constexpr std::string_view kScaleLine = "0%                50%               100%";
static_assert(kScaleLine.size() == 40);
constexpr auto kBarWidth = static_cast<uint16_t>(kScaleLine.size());

struct InfoLabel {
  uint8_t row;
  std::string_view text;
};

constexpr std::array<InfoLabel, 6> kInfoLabels = {{
    {4, "Records    :     "},
    {5, "Files      :     "},
    {6, "Directories:     "},
    {7, "Max. Dirs  : 130"},
    {8, "Max. Record: 15000"},
    {9, "Deleted entries: "},
}};

// Where a counter's value stands, right after its label, and its colours:
// bright white on blue while it counts (Records, which changes with every
// record, in light grey), yellow on blue for its final value.
struct CounterPlace {
  uint8_t column, row;
  uint8_t counting;
};

constexpr uint8_t kFinalAttribute = 0x1E;

constexpr CounterPlace kCounterPlaces[] = {
    {17, 4, 0x17},  // Records
    {17, 5, 0x1F},  // Files
    {17, 6, 0x1F},  // Directories
    {21, 9, 0x1F},  // Deleted entries
};

struct ProgressWindow {
  uint16_t x1, y1, x2, y2;
  std::string_view title;
  uint8_t scale_row, bar_row;
  uint8_t bar_attribute;  // the bar's own colour on the window's grey
};

constexpr std::array<ProgressWindow, 3> kProgressWindows = {{
    {34, 3, 77, 6, "[ Sorting YAPPLBL.DAT ]", 3, 4, 0x04},
    {34, 8, 77, 11, "[ Reality Check ]", 8, 9, 0x02},
    {34, 13, 77, 16, "[ Creating Index ]", 13, 14, 0x09},
}};

// A message in a bar's place: yellow on black.
constexpr uint8_t kMessageAttribute = 0x0E;

const CounterPlace& PlaceOf(PanelCount count) { return kCounterPlaces[static_cast<size_t>(count)]; }

uint8_t AttributeOf(const CounterPlace& place, PanelShade shade) {
  return shade == PanelShade::Counting ? place.counting : kFinalAttribute;
}

const ProgressWindow& WindowOf(PanelBar bar) { return kProgressWindows[static_cast<size_t>(bar)]; }

}  // namespace

void ShowStatusPanel(Run& run) {
  OpenWindow(run, 3, 3, 30, 11, kDoubleFrame, kInfoWindowAttribute, "[ Info ]");
  for (const InfoLabel& label : kInfoLabels) {
    WriteAt(run, kLabelColumn, label.row, kInfoLabelAttribute, label.text);
  }
  // The bar line's full blocks in black on grey show an empty bar, which the
  // progress bar fills in its own colour.
  const std::string empty_bar(kScaleLine.size(), static_cast<char>(kFullBlock));
  for (const ProgressWindow& window : kProgressWindows) {
    OpenWindow(run, window.x1, window.y1, window.x2, window.y2, kDoubleFrame, kProgressWindowAttribute, window.title);
    WriteAt(run, kProgressColumn, window.scale_row, kProgressLineAttribute, kScaleLine);
    WriteAt(run, kProgressColumn, window.bar_row, kProgressLineAttribute, empty_bar);
  }
  FadeIn(run, kFadeDelayMs);
}

void ShowCount(Run& run, PanelCount count, int64_t value, PanelShade shade) {
  const CounterPlace& place = PlaceOf(count);
  WriteAt(run, place.column, place.row, AttributeOf(place, shade), std::to_string(value));
}

void ShowCountInRetrace(Run& run, PanelCount count, int64_t value, PanelShade shade) {
  const CounterPlace& place = PlaceOf(count);
  WriteAtInRetrace(run, place.column, place.row, AttributeOf(place, shade), std::to_string(value));
}

void ShowBar(Run& run, PanelBar bar, uint16_t value, uint16_t total) {
  std::string text;
  const ProgressWindow& window = WindowOf(bar);
  if (ProgressBar(run, value, total, kBarWidth, text)) {
    WriteAt(run, kProgressColumn, window.bar_row, window.bar_attribute, text);
    // The new length goes out at once when the last frame is older than a
    // frame period (the machine's idle call, which never waits).
    run.machine.Idle();
  }
}

void ShowInBarPlace(Run& run, PanelBar bar, std::string_view message) {
  WriteAt(run, kProgressColumn, WindowOf(bar).bar_row, kMessageAttribute, message);
}

}  // namespace vorlane
