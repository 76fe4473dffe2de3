#include "console/screen_assets.h"

#include <cstdlib>

namespace vorlane::assets {
extern const uint8_t corner_pictures_font[];
extern const size_t corner_pictures_font_size;
extern const uint8_t centre_picture[];
extern const size_t centre_picture_size;
extern const uint8_t logo_picture[];
extern const size_t logo_picture_size;
}  // namespace vorlane::assets

namespace vorlane {
namespace {

constexpr size_t kCornerBlockBytes = kCornerPictureBytes * kCornerPictureCount + kScreenFontBytes;

// The build embeds the assets; one of the wrong size is a broken build.
void Require(size_t size, size_t expected) {
  if (size != expected) std::abort();
}

}  // namespace

std::span<const uint8_t, kScreenFontBytes> ScreenFont() {
  Require(assets::corner_pictures_font_size, kCornerBlockBytes);
  return std::span<const uint8_t, kScreenFontBytes>(
      assets::corner_pictures_font + kCornerPictureBytes * kCornerPictureCount, kScreenFontBytes);
}

std::span<const uint8_t, kCentrePictureBytes> CentrePicture() {
  Require(assets::centre_picture_size, kCentrePictureBytes);
  return std::span<const uint8_t, kCentrePictureBytes>(assets::centre_picture, kCentrePictureBytes);
}

std::span<const uint8_t, kCornerPictureBytes> CornerPicture(int number) {
  Require(assets::corner_pictures_font_size, kCornerBlockBytes);
  if (number < 1 || number > kCornerPictureCount) std::abort();
  return std::span<const uint8_t, kCornerPictureBytes>(
      assets::corner_pictures_font + static_cast<size_t>(number - 1) * kCornerPictureBytes, kCornerPictureBytes);
}

std::span<const uint8_t, kLogoHeaderBytes + kLogoCellBytes> LogoPicture() {
  Require(assets::logo_picture_size, kLogoHeaderBytes + kLogoCellBytes);
  return std::span<const uint8_t, kLogoHeaderBytes + kLogoCellBytes>(assets::logo_picture,
                                                                     kLogoHeaderBytes + kLogoCellBytes);
}

}  // namespace vorlane
