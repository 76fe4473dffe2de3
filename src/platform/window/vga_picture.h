#pragma once
// The picture a VGA card sends to its monitor, made from the video hardware
// model alone: text modes as 720x400 pixels (80x25 cells of 9x16 with the
// glyphs of the character generator), mode 12h as 640x480 pixels from the four
// planes, every colour through the attribute palette to its DAC entry, and
// around it the border (overscan) colour. The window display, the screenshots
// and the tests all take their pixels from here, so what one shows the others
// show too.

#include <cstdint>
#include <vector>

#include "platform/video/vga.h"

namespace vorlane {

inline constexpr int kTextCellWidth = 9;                             // a VGA's text cell: 8 glyph columns and one more
inline constexpr int kTextPictureWidth = kColumns * kTextCellWidth;  // 720
inline constexpr int kTextPictureHeight = kTextRows * kCellHeight;   // 400
inline constexpr int kGraphicsPictureWidth = kBytesPerScanLine * 8;  // 640
inline constexpr int kGraphicsPictureHeight = 480;
// The border a monitor shows around the picture, in picture pixels on each
// side: about what the VGA's timings leave between the picture and blanking.
inline constexpr int kBorderPixels = 8;

struct PixelColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PixelColour&) const = default;
};
static_assert(sizeof(PixelColour) == 3, "pixels are handed on as packed RGB bytes");

struct PixelImage {
  int width = 0, height = 0;
  std::vector<PixelColour> pixels;  // row by row, top row first

  PixelColour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    pixels.resize(static_cast<size_t>(width) * height);
  }
};

// Where the blink of the characters (attribute bit 7 with blinking selected)
// and of the cursor stands.
struct BlinkPhase {
  bool characters_shown = true;
  bool cursor_shown = true;
  bool operator==(const BlinkPhase&) const = default;
};

// A VGA counts frames for its blinking: the cursor changes every 8 frames and
// blinking characters every 16, at the 70 Hz of its text and 480-line modes.
// Both start shown.
BlinkPhase BlinkPhaseAfter(uint64_t elapsed_ms);

// A DAC entry as the monitor sees it: each 6-bit value widened to 8 bits.
PixelColour DacPixelColour(DacColour dac);
// The border: the overscan register names a DAC entry directly, past the
// attribute palette.
PixelColour BorderPixelColour(const VideoHardware& vga);

// The picture without its border (720x400 or 640x480), into out.
void RenderVgaPicture(const VideoHardware& vga, BlinkPhase phase, PixelImage& out);
// The picture inside a border of `border` pixels on each side.
PixelImage RenderVgaScreen(const VideoHardware& vga, BlinkPhase phase, int border = kBorderPixels);

}  // namespace vorlane
