#pragma once
// The logo picture: the last screen of a run.

namespace vorlane {

struct Run;

// Copies the picture's 4000 bytes of cells to the start of text video memory.
void ShowLogoPicture(Run& run);

}  // namespace vorlane
