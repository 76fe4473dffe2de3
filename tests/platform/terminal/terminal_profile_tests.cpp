// What the display makes of TERM, COLORTERM, NO_COLOR and TMUX.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal_profile.h"

namespace vorlane {
namespace {

TEST(TerminalProfileTest, TheEnvironmentDecidesColoursCursorShapesAndClears) {
  using std::nullopt;
  struct Case {
    std::optional<std::string> term, colorterm, no_color, tmux;
    ColourDepth colours;
    CursorShapes shapes;
    bool clears_with_background;
  };
  const std::vector<Case> cases = {
      {"xterm-256color", nullopt, nullopt, nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, true},
      {"xterm-256color", "truecolor", nullopt, nullopt, ColourDepth::TrueColour, CursorShapes::Decscusr, true},
      {"xterm-kitty", "24bit", nullopt, nullopt, ColourDepth::TrueColour, CursorShapes::Decscusr, true},
      {"xterm", nullopt, nullopt, nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, true},
      // GNU screen: 24-bit colours whatever COLORTERM says, and no back colour erase.
      {"screen", "truecolor", nullopt, nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, false},
      {"screen-256color", "truecolor", nullopt, nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, false},
      // tmux says who it is; it converts colours for the terminal outside.
      {"screen", "truecolor", nullopt, "/tmp/tmux-1000/default,1,0", ColourDepth::TrueColour, CursorShapes::Decscusr,
       true},
      {"tmux-256color", nullopt, nullopt, "/tmp/tmux", ColourDepth::Xterm256, CursorShapes::Decscusr, true},
      {"linux", "truecolor", nullopt, nullopt, ColourDepth::Ansi16, CursorShapes::LinuxConsole, true},
      {"rxvt-unicode", nullopt, nullopt, nullopt, ColourDepth::Ansi16, CursorShapes::Decscusr, true},
      {"rxvt-unicode-256color", nullopt, nullopt, nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, true},
      {"vt100", nullopt, nullopt, nullopt, ColourDepth::None, CursorShapes::None, true},
      // NO_COLOR, when it is there and not empty, wins over everything.
      {"xterm-256color", "truecolor", "1", nullopt, ColourDepth::None, CursorShapes::Decscusr, true},
      {"linux", nullopt, "yes", nullopt, ColourDepth::None, CursorShapes::LinuxConsole, true},
      {"xterm-256color", nullopt, "", nullopt, ColourDepth::Xterm256, CursorShapes::Decscusr, true},
  };
  for (const Case& c : cases) {
    const TerminalProfile profile = ProfileFor(TerminalEnvironment{c.term, c.colorterm, c.no_color, c.tmux});
    const std::string what = c.term.value_or("(unset)") + " COLORTERM=" + c.colorterm.value_or("(unset)") +
                             " NO_COLOR=" + c.no_color.value_or("(unset)") + (c.tmux ? " in tmux" : "");
    EXPECT_EQ(profile.colours, c.colours) << what;
    EXPECT_EQ(profile.cursor_shapes, c.shapes) << what;
    EXPECT_EQ(profile.clears_with_background, c.clears_with_background) << what;
  }
}

TEST(TerminalProfileTest, OnlyADumbEmptyOrMissingTermCannotBeAddressed) {
  using std::nullopt;
  EXPECT_TRUE(TerminalCannotBeAddressed(TerminalEnvironment{nullopt, nullopt, nullopt, nullopt}));
  EXPECT_TRUE(TerminalCannotBeAddressed(TerminalEnvironment{"", nullopt, nullopt, nullopt}));
  EXPECT_TRUE(TerminalCannotBeAddressed(TerminalEnvironment{"dumb", nullopt, nullopt, nullopt}));
  EXPECT_FALSE(TerminalCannotBeAddressed(TerminalEnvironment{"vt100", nullopt, nullopt, nullopt}));
  EXPECT_FALSE(TerminalCannotBeAddressed(TerminalEnvironment{"linux", nullopt, nullopt, nullopt}));
}

}  // namespace
}  // namespace vorlane
