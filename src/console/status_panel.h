#pragma once
// The status panel: the Info window with the counters' labels and the three
// progress windows, drawn over the main screen. The label sort and the
// listing pass write their counts and bars into it.

namespace vorlane {

struct Run;

// Draws the panel (its four windows stay open) and fades the screen in.
void ShowStatusPanel(Run& run);

}  // namespace vorlane
