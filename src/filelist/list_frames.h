#pragma once
// The characters a list is drawn with: code page 437's boxes and blocks, as
// the BBS's users have always had them, or plain ASCII in the same columns
// for the packet terminals that have no IBM characters.

#include <string_view>

namespace vorlane {

struct ListFrames {
  char top_left, top_right, bottom_left, bottom_right;
  char double_line;  // the head's top and bottom, the list's closing rule
  char side;
  char single_line;            // the rule under a directory's files
  std::string_view shade_in;   // four characters, dark to light
  std::string_view shade_out;  // four characters, light to dark
  char light_shade;            // the run the path is laid over
  std::string_view rising;     // three characters after that run
  char version_mark;           // the last character of the version number
};

const ListFrames& Cp437Frames();
const ListFrames& AsciiFrames();
inline const ListFrames& FramesFor(bool ascii) { return ascii ? AsciiFrames() : Cp437Frames(); }

}  // namespace vorlane
