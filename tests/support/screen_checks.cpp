#include "support/screen_checks.h"

#include "console/screen_assets.h"
#include "console/palette.h"

namespace vorlane::testing {

void GiveDistinctPalette(Run& run) {
  VideoHardware& vga = run.machine.vga();
  for (int i = 0; i < 256; ++i) {
    vga.SetDac(i, DacColour{static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 7 + 3) % 64),
                            static_cast<uint8_t>((63 - i % 64 + i / 64) % 64)});
  }
  ReadPalette(run, run.state.SavedPalette);
}

bool DacIsBlack(const VideoHardware& vga) {
  for (int i = 0; i < 256; ++i) {
    if (!(vga.Dac(i) == DacColour{})) return false;
  }
  return true;
}

bool DacEquals(const VideoHardware& vga, const std::array<uint8_t, 768>& palette) {
  for (int i = 0; i < 256; ++i) {
    const DacColour expected{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
    if (!(vga.Dac(i) == expected)) return false;
  }
  return true;
}

uint8_t CentrePicturePixel(int x, int y) {
  static constexpr std::array<uint8_t, 4> kColours = {0, 7, 15, 9};
  const uint8_t byte = CentrePicture()[static_cast<size_t>(y) * kCentrePictureRowBytes + x / 4];
  return kColours[(byte >> (6 - 2 * (x % 4))) & 3];
}

uint8_t CornerPicturePixel(int number, int x, int y) {
  const uint8_t byte = CornerPicture(number)[static_cast<size_t>(y) * kCornerPictureRowBytes + x / 2];
  return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool GraphicsCellsShow(const VideoHardware& vga, int column, int row, std::string_view text, uint8_t colour) {
  const auto font = BiosFont();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    for (int line = 0; line < 16; ++line) {
      const uint8_t bits = font[code * 16u + static_cast<size_t>(line)];
      for (int bit = 0; bit < 8; ++bit) {
        const int x = (column + static_cast<int>(i)) * 8 + bit, y = row * 16 + line;
        const uint8_t expected = (bits & (0x80 >> bit)) ? colour : 0;
        if (vga.Pixel(x, y) != expected) return false;
      }
    }
  }
  return true;
}

void FillGraphics(VideoHardware& vga, uint8_t colour) {
  for (int plane = 0; plane < 4; ++plane) {
    for (size_t offset = 0; offset < 80 * 480; ++offset) {
      vga.SetPlaneByte(plane, offset, ((colour >> plane) & 1) ? 0xFF : 0x00);
    }
  }
}

}  // namespace vorlane::testing
