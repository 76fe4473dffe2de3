#pragma once
// A picture as the bytes of a PNG file. A VGA screen has at most 17 colours
// (16 of the palette and the border), so the file is an indexed one where it
// can be: small enough to keep screenshots in the repository.

#include <string>

#include "platform/window/vga_picture.h"

namespace vorlane {

std::string EncodePng(const PixelImage& image);

}  // namespace vorlane
