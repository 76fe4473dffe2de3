#pragma once
// The closing show of a normal run: a blinking announcement, the credits
// screen in VGA graphics mode, then the logo picture with the prompt under it.

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlane {

struct Run;

inline constexpr std::string_view kAnnouncement = "And now...   Some ZEB info!";

// The credits screen's captions and the names under them, in the order they
// are written (BIOS text coordinates of mode 12h, 80 columns by 30 rows).
struct CreditsText {
  uint8_t column, row;
  uint16_t attribute;
  std::string_view text;
};
extern const std::array<CreditsText, 8> kCreditsTexts;

// Ends the program with exit code 0; does not return. Any key during the
// show skips to its last screen (the logo, the prompt under it), with the
// mode, font and palette as a normal end leaves them.
[[noreturn]] void ShowClosingScreen(Run& run);

// The end of a run asked to go without the show (--no-show): the final
// window stays; the cursor, visible again, goes to the screen's last row, so
// that the prompt comes below what the run showed.
[[noreturn]] void EndWithoutClosingShow(Run& run);

}  // namespace vorlane
