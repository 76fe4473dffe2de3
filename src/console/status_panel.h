#pragma once
// The status panel: the Info window with the counters and the three progress
// windows, drawn over the main screen. The label passes and the listing pass
// show their counts and their progress in it by name; where each counter and
// bar stands, and in which colours, is known here alone.

#include <cstdint>
#include <string_view>

namespace vorlane {

struct Run;

// The counters of the Info window.
enum class PanelCount { Records, Files, Directories, Deleted };
// A counter while its pass counts, and its final value.
enum class PanelShade { Counting, Final };
// The bars of the windows "Sorting YAPPLBL.DAT", "Reality Check" and
// "Creating Index".
enum class PanelBar { Sort, Check, Index };

// Draws the panel (its four windows stay open) and fades the screen in.
void ShowStatusPanel(Run& run);

// A counter's value in decimal, without padding: counts only grow during a
// pass, so no stale digits remain.
void ShowCount(Run& run, PanelCount count, int64_t value, PanelShade shade);
// The same, written only when the display is in vertical retrace at that
// moment (WriteAtInRetrace): for a counter that changes with every record.
void ShowCountInRetrace(Run& run, PanelCount count, int64_t value, PanelShade shade);

// The bar at value of total (total is not 0), written only when it changed
// (ProgressBar).
void ShowBar(Run& run, PanelBar bar, uint16_t value, uint16_t total);
// A message in the place of a bar.
void ShowInBarPlace(Run& run, PanelBar bar, std::string_view message);

}  // namespace vorlane
