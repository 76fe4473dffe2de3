#pragma once
// The program's built-in font and pictures, in their stored forms (embedded
// from assets/ at build time).

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane {

inline constexpr int kCentrePictureWidth = 168, kCentrePictureHeight = 255;
inline constexpr size_t kCentrePictureRowBytes = kCentrePictureWidth / 4;  // 2 bits per pixel
inline constexpr size_t kCentrePictureBytes = kCentrePictureRowBytes * kCentrePictureHeight;
inline constexpr int kCornerPictureSize = 64;                             // pixels wide and high
inline constexpr size_t kCornerPictureRowBytes = kCornerPictureSize / 2;  // 4 bits per pixel
inline constexpr size_t kCornerPictureBytes = kCornerPictureRowBytes * kCornerPictureSize;
inline constexpr int kCornerPictureCount = 4;
inline constexpr size_t kScreenFontBytes = size_t{256} * 16;
inline constexpr size_t kLogoHeaderBytes = 6;
inline constexpr size_t kLogoCellBytes = size_t{80} * 25 * 2;

// 256 glyphs of 16 scan lines, bit 7 the leftmost pixel.
std::span<const uint8_t, kScreenFontBytes> ScreenFont();
// 255 rows of 42 bytes, four pixels a byte, the leftmost in the top bits.
std::span<const uint8_t, kCentrePictureBytes> CentrePicture();
// Picture 1 to 4: 64 rows of 32 bytes, two pixels a byte, the left one in the
// high nibble. Stored one after the other, followed by the screen font.
std::span<const uint8_t, kCornerPictureBytes> CornerPicture(int number);
// The three header words (width 80, height 25, 4000 bytes) and the cells.
std::span<const uint8_t, kLogoHeaderBytes + kLogoCellBytes> LogoPicture();

}  // namespace vorlane
