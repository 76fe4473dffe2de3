#pragma once
// The credits screen's pictures, drawn straight into the planar video memory
// of mode 12h through the sequencer's map mask, plane 3 first. Every pixel of
// a picture's rectangle is replaced; the map mask is 0Fh again afterwards.

#include <cstdint>

namespace vorlane {

struct Run;

// Byte offsets in a plane: y * 80 + x / 8.
inline constexpr uint16_t kCentrePictureOffset = 8989;  // x 232, y 112

// The centre picture with its top-left pixel at x 232, y 112.
void DrawCentrePicture(Run& run);

// Corner picture 1 to 4 with its top-left pixel at the byte offset.
void DrawCornerPicture(Run& run, int number, uint16_t offset);

}  // namespace vorlane
