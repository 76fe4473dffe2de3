#pragma once
// The list's own file line. When the list lies in a listed directory, its line
// was written while the list was still open, so it shows the size its
// directory entry had then: 0. After the list is closed, that 0 becomes the
// list's real size, in place.

namespace vorlane {

struct Run;

// Finds the first line holding the list's name followed by "         0" and
// writes the final size over it, ending on that 0. I/O checked throughout.
void PatchOwnSize(Run& run);

}  // namespace vorlane
