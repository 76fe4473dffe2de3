#include "platform/window/vga_picture.h"

#include <algorithm>
#include <array>

namespace vorlane {
namespace {

constexpr uint64_t kFramesPerSecond = 70;
constexpr uint64_t kCursorBlinkFrames = 8;
constexpr uint64_t kCharacterBlinkFrames = 16;
// With line graphics on (as the BIOS sets text modes), the ninth column of
// these codes repeats the eighth, so that frames and boxes join from cell to
// cell; every other character has its ninth column in the background.
constexpr uint8_t kFirstLineGraphic = 0xC0, kLastLineGraphic = 0xDF;

uint8_t Widen(uint8_t six_bits) { return static_cast<uint8_t>(six_bits * 255 / 63); }

std::array<PixelColour, 16> ScreenColours(const VideoHardware& vga) {
  std::array<PixelColour, 16> colours;
  for (int number = 0; number < 16; ++number) colours[number] = DacPixelColour(vga.Dac(vga.AttributePalette(number)));
  return colours;
}

void RenderText(const VideoHardware& vga, BlinkPhase phase, PixelImage& out) {
  out.Resize(kTextPictureWidth, kTextPictureHeight);
  const std::array<PixelColour, 16> colours = ScreenColours(vga);
  const bool blink = vga.BlinkEnabled();
  const bool cursor = phase.cursor_shown && vga.CursorVisible();
  const int cursor_first = vga.CursorStart() & 0x1F, cursor_last = vga.CursorEnd() & 0x1F;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const size_t cell = (static_cast<size_t>(row) * kColumns + column) * 2;
      const uint8_t code = vga.TextByte(cell);
      const uint8_t attribute = vga.TextByte(cell + 1);
      const PixelColour foreground = colours[attribute & 0x0F];
      // Bit 7 either blinks (the background then has three bits) or
      // brightens the background.
      const PixelColour background = colours[blink ? (attribute >> 4) & 0x07 : attribute >> 4];
      const bool hidden = blink && (attribute & 0x80) != 0 && !phase.characters_shown;
      const bool line_graphic = code >= kFirstLineGraphic && code <= kLastLineGraphic;
      const bool cursor_here = cursor && vga.CursorRow() == row && vga.CursorColumn() == column;
      const auto glyph = vga.Glyph(code);
      for (int line = 0; line < kCellHeight; ++line) {
        const uint8_t bits = hidden ? 0 : glyph[line];
        const bool cursor_line = cursor_here && line >= cursor_first && line <= cursor_last;
        PixelColour* pixel = &out.pixels[static_cast<size_t>(row * kCellHeight + line) * kTextPictureWidth +
                                         static_cast<size_t>(column) * kTextCellWidth];
        for (int dot = 0; dot < 8; ++dot) pixel[dot] = cursor_line || (bits & (0x80 >> dot)) ? foreground : background;
        pixel[8] = cursor_line || (line_graphic && (bits & 0x01)) ? foreground : background;
      }
    }
  }
}

void RenderGraphics(const VideoHardware& vga, PixelImage& out) {
  out.Resize(kGraphicsPictureWidth, kGraphicsPictureHeight);
  const std::array<PixelColour, 16> colours = ScreenColours(vga);
  for (int y = 0; y < kGraphicsPictureHeight; ++y) {
    PixelColour* pixel = &out.pixels[static_cast<size_t>(y) * kGraphicsPictureWidth];
    for (int byte = 0; byte < kBytesPerScanLine; ++byte) {
      const size_t offset = static_cast<size_t>(y) * kBytesPerScanLine + byte;
      uint8_t planes[4];
      for (int plane = 0; plane < 4; ++plane) planes[plane] = vga.PlaneByte(plane, offset);
      for (int bit = 7; bit >= 0; --bit) {
        int number = 0;
        for (int plane = 0; plane < 4; ++plane) number |= ((planes[plane] >> bit) & 1) << plane;
        *pixel++ = colours[number];
      }
    }
  }
}

}  // namespace

BlinkPhase BlinkPhaseAfter(uint64_t elapsed_ms) {
  const uint64_t frame = elapsed_ms * kFramesPerSecond / 1000;
  return BlinkPhase{(frame / kCharacterBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

PixelColour DacPixelColour(DacColour dac) { return PixelColour{Widen(dac.red), Widen(dac.green), Widen(dac.blue)}; }

PixelColour BorderPixelColour(const VideoHardware& vga) { return DacPixelColour(vga.Dac(vga.BorderColour())); }

void RenderVgaPicture(const VideoHardware& vga, BlinkPhase phase, PixelImage& out) {
  if (vga.Mode() == kGraphicsMode) {
    RenderGraphics(vga, out);  // mode 12h has neither a cursor nor blinking
  } else {
    RenderText(vga, phase, out);
  }
}

PixelImage RenderVgaScreen(const VideoHardware& vga, BlinkPhase phase, int border) {
  PixelImage picture;
  RenderVgaPicture(vga, phase, picture);
  PixelImage screen;
  screen.Resize(picture.width + 2 * border, picture.height + 2 * border);
  std::fill(screen.pixels.begin(), screen.pixels.end(), BorderPixelColour(vga));
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(&picture.pixels[static_cast<size_t>(y) * picture.width], picture.width,
                &screen.pixels[static_cast<size_t>(y + border) * screen.width + border]);
  }
  return screen;
}

}  // namespace vorlane
