#include "filelist/list_frames.h"

namespace vorlane {

const ListFrames& Cp437Frames() {
  static constexpr ListFrames frames{
      '\xC9', '\xBB',         '\xC8', '\xBC', '\xCD', '\xBA', '\xC4', "\xDB\xB2\xB1\xB0", "\xB0\xB1\xB2\xDB",
      '\xB0', "\xB1\xB2\xDB", '\xE1'};
  return frames;
}

// Each CP437 character by the ASCII one nearest to it in weight: the
// darkest blocks as '#', the middle shade as '=', the lightest as '-'. The
// version's beta sign is the one other byte above 7Fh the program writes.
const ListFrames& AsciiFrames() {
  static constexpr ListFrames frames{'+', '+', '+', '+', '=', '|', '-', "##=-", "-=##", '-', "=##", 'b'};
  return frames;
}

}  // namespace vorlane
