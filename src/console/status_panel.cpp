#include "console/status_panel.h"

#include <array>
#include <string>
#include <string_view>

#include "console/fades.h"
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
constexpr char kFullBlock = '\xDB';

constexpr std::string_view kScaleLine = "0%                50%               100%";
static_assert(kScaleLine.size() == 40);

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

struct ProgressWindow {
  uint16_t x1, y1, x2, y2;
  std::string_view title;
  uint8_t scale_row, bar_row;
};

constexpr std::array<ProgressWindow, 3> kProgressWindows = {{
    {34, 3, 77, 6, "[ Sorting YAPPLBL.DAT ]", 3, 4},
    {34, 8, 77, 11, "[ Reality Check ]", 8, 9},
    {34, 13, 77, 16, "[ Creating Index ]", 13, 14},
}};

}  // namespace

void ShowStatusPanel(Run& run) {
  OpenWindow(run, 3, 3, 30, 11, kDoubleFrame, kInfoWindowAttribute, "[ Info ]");
  for (const InfoLabel& label : kInfoLabels) {
    WriteAt(run, kLabelColumn, label.row, kInfoLabelAttribute, label.text);
  }
  // The bar line's full blocks in black on grey show an empty bar, which the
  // progress bar fills in its own colour.
  const std::string empty_bar(kScaleLine.size(), kFullBlock);
  for (const ProgressWindow& window : kProgressWindows) {
    OpenWindow(run, window.x1, window.y1, window.x2, window.y2, kDoubleFrame, kProgressWindowAttribute, window.title);
    WriteAt(run, kProgressColumn, window.scale_row, kProgressLineAttribute, kScaleLine);
    WriteAt(run, kProgressColumn, window.bar_row, kProgressLineAttribute, empty_bar);
  }
  FadeIn(run, kFadeDelayMs);
}

}  // namespace vorlane
