#include "platform/terminal/terminal_profile.h"

#include <cstdlib>
#include <string_view>

namespace vorlane {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

TerminalEnvironment TerminalEnvironment::FromHost() {
  return TerminalEnvironment{Variable("TERM"), Variable("COLORTERM"), Variable("NO_COLOR"), Variable("TMUX")};
}

bool TerminalCannotBeAddressed(const TerminalEnvironment& environment) {
  return !environment.term || environment.term->empty() || *environment.term == "dumb";
}

TerminalProfile ProfileFor(const TerminalEnvironment& environment) {
  TerminalProfile profile;
  const std::string_view term = environment.term ? std::string_view(*environment.term) : std::string_view();
  const bool claims_true_colour = environment.colorterm && (Contains(*environment.colorterm, "truecolor") ||
                                                            Contains(*environment.colorterm, "24bit"));
  // GNU screen shares TERM=screen* with tmux; tmux says who it is in TMUX.
  const bool gnu_screen = StartsWith(term, "screen") && !environment.tmux;

  if (StartsWith(term, "linux")) {
    // The console's 16 colours are the PC's own; 256 and 24-bit colours are
    // only squeezed into them, and it knows no DECSCUSR (the q would show).
    profile.colours = ColourDepth::Ansi16;
    profile.cursor_shapes = CursorShapes::LinuxConsole;
  } else if (StartsWith(term, "vt") || EndsWith(term, "-mono") || EndsWith(term, "-m")) {
    profile.colours = ColourDepth::None;
    profile.cursor_shapes = CursorShapes::None;
  } else if (term == "ansi" || StartsWith(term, "cons") || StartsWith(term, "pcansi") || EndsWith(term, "-16color") ||
             EndsWith(term, "-8color") || EndsWith(term, "-color") ||
             (StartsWith(term, "rxvt") && !Contains(term, "256color"))) {
    // rxvt without 256color has an 88-colour palette: the 256 indices
    // would land on other colours.
    profile.colours = claims_true_colour && !gnu_screen ? ColourDepth::TrueColour : ColourDepth::Ansi16;
  } else {
    // GNU screen before 5 misreads 24-bit colours whatever COLORTERM (often
    // inherited from the terminal outside it) says; tmux converts them for
    // the terminal it runs in.
    profile.colours = claims_true_colour && !gnu_screen ? ColourDepth::TrueColour : ColourDepth::Xterm256;
  }
  // GNU screen clears in the default colours unless "defbce on" is set.
  profile.clears_with_background = !gnu_screen;
  // NO_COLOR: present and not empty.
  if (environment.no_color && !environment.no_color->empty()) profile.colours = ColourDepth::None;
  return profile;
}

}  // namespace vorlane
