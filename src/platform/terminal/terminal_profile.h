#pragma once
// What the host terminal can show, judged from the environment the way
// terminal programs conventionally do: TERM names the terminal type, COLORTERM
// claims 24-bit colour, NO_COLOR asks for no colour at all, TMUX tells tmux
// from GNU screen (both use TERM=screen*).

#include <optional>
#include <string>

namespace vorlane {

enum class ColourDepth {
  TrueColour,  // 24-bit SGR colours
  Xterm256,    // the nearest of the xterm 6x6x6 cube and grey ramp
  Ansi16,      // the nearest of the 16 colours of the PC (and the Linux console)
  None,        // no colour: intensity and reverse video only
};

enum class CursorShapes {
  Decscusr,      // CSI n SP q (xterm and nearly every terminal since)
  LinuxConsole,  // CSI ? n c, the Linux console's own
  None,          // the shape is left alone
};

struct TerminalProfile {
  ColourDepth colours = ColourDepth::Xterm256;
  CursorShapes cursor_shapes = CursorShapes::Decscusr;
  // A cleared cell takes the current background colour (back colour erase):
  // a clear then paints a whole screen of one background in a few bytes.
  bool clears_with_background = true;
};

// The environment variables that decide it; nullopt for an unset one.
struct TerminalEnvironment {
  std::optional<std::string> term, colorterm, no_color, tmux;
  static TerminalEnvironment FromHost();
};

// TERM unset, empty or "dumb": a terminal that cannot be addressed at all.
bool TerminalCannotBeAddressed(const TerminalEnvironment& environment);

TerminalProfile ProfileFor(const TerminalEnvironment& environment);

}  // namespace vorlane
