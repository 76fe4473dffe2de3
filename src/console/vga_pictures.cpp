#include "console/vga_pictures.h"

#include <array>

#include "console/screen_assets.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint16_t kSequencerIndexPort = 0x3C4;
constexpr uint16_t kSequencerDataPort = 0x3C5;
constexpr uint8_t kMapMaskRegister = 2;
constexpr uint8_t kAllPlanes = 0x0F;
constexpr size_t kScanLineBytes = 80;

// The centre picture's four colours.
constexpr std::array<uint8_t, 4> kCentreColours = {0, 7, 15, 9};

// Writes eight pixels (colour numbers, the leftmost first) at the offset, one
// plane at a time in the order 3, 2, 1, 0.
void WritePlanes(VideoHardware& vga, size_t offset, const std::array<uint8_t, 8>& pixels) {
  for (int plane = 3; plane >= 0; --plane) {
    uint8_t bits = 0;
    for (int i = 0; i < 8; ++i) {
      if ((pixels[i] >> plane) & 1) bits |= static_cast<uint8_t>(0x80 >> i);
    }
    vga.Out(kSequencerDataPort, static_cast<uint8_t>(1 << plane));
    vga.WriteGraphics(offset, bits);
  }
}

}  // namespace

void DrawCentrePicture(Run& run) {
  VideoHardware& vga = run.machine.vga();
  const auto picture = CentrePicture();
  constexpr size_t kBytesPerRow = kCentrePictureWidth / 8;  // destination bytes
  vga.Out(kSequencerIndexPort, kMapMaskRegister);
  size_t offset = kCentrePictureOffset;
  size_t source = 0;
  for (int row = 0; row < kCentrePictureHeight; ++row) {
    for (size_t column = 0; column < kBytesPerRow; ++column) {
      std::array<uint8_t, 8> pixels{};
      for (int i = 0; i < 8; ++i) {
        const uint8_t byte = picture[source + static_cast<size_t>(i / 4)];
        pixels[i] = kCentreColours[(byte >> (6 - 2 * (i % 4))) & 3];
      }
      source += 2;
      WritePlanes(vga, offset, pixels);
      ++offset;
    }
    offset += kScanLineBytes - kBytesPerRow;
  }
  vga.Out(kSequencerDataPort, kAllPlanes);
}

void DrawCornerPicture(Run& run, int number, uint16_t offset) {
  if (number < 1 || number > kCornerPictureCount) return;
  VideoHardware& vga = run.machine.vga();
  const auto picture = CornerPicture(number);
  constexpr size_t kBytesPerRow = kCornerPictureSize / 8;
  vga.Out(kSequencerIndexPort, kMapMaskRegister);
  size_t at = offset;
  size_t source = 0;
  for (int row = 0; row < kCornerPictureSize; ++row) {
    for (size_t column = 0; column < kBytesPerRow; ++column) {
      std::array<uint8_t, 8> pixels{};
      for (int i = 0; i < 8; ++i) {
        const uint8_t byte = picture[source + static_cast<size_t>(i / 2)];
        pixels[i] = (i % 2 == 0) ? byte >> 4 : byte & 0x0F;
      }
      source += 4;
      WritePlanes(vga, at, pixels);
      ++at;
    }
    at += kScanLineBytes - kBytesPerRow;
  }
  vga.Out(kSequencerDataPort, kAllPlanes);
}

}  // namespace vorlane
