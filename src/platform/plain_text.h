#pragma once
// The console as plain host text: line output, and the emulated text screen
// as lines for a log.

#include <string>
#include <string_view>

#include "platform/video/vga.h"

namespace vorlane {

// CP437 console bytes as UTF-8 for the host. Carriage return, line feed and
// backspace keep their meaning, a bell is dropped, every other byte becomes
// its CP437 glyph, so no control byte (an escape in a label above all) can act
// on the terminal.
std::string PlainLineToUtf8(std::string_view cp437);

// The rows of the 80x25 text screen that are not blank, trailing blanks cut,
// each as UTF-8 glyphs followed by "\n", without the row left_out (-1:
// none). Nothing in graphics mode, whose screen is no text.
std::string TextScreenLines(const VideoHardware& vga, int left_out = -1);

}  // namespace vorlane
