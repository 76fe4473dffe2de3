#pragma once
// Text taken from a file's contents (an archive member's name, a GIF's
// version bytes) goes into the file list and into a label that FBB serves
// to every user: an uploader chooses those bytes. A line end would forge
// lines of the list, an escape would reach every terminal that shows it, a
// NUL would cut the label short. Such text is cleaned before it becomes a
// description.

#include <string>
#include <string_view>

namespace vorlane {

// Whether a byte is a control byte: below 20h, or 7Fh.
inline bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// text with every control byte replaced by a blank. A blank rather than
// nothing: the text keeps its length and each character its column, and
// no name becomes another one (".D\x01OC" does not turn into ".DOC").
std::string WithControlBytesBlanked(std::string_view text);

}  // namespace vorlane
