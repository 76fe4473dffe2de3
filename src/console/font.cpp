#include "console/font.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/screen_assets.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint16_t kLoadedGlyphs = 255;  // FFh keeps its glyph
constexpr uint8_t kGlyphBytes = 16;

struct LookAlike {
  uint8_t code;
  char32_t character;
};

// A terminal's font has none of these glyphs; these characters look like them.
constexpr std::array<LookAlike, 4> kLookAlikes = {{
    {kVersionMark, U'\u2726'},     // ✦ the small star
    {kStripeTile, U'\u2571'},      // ╱ diagonal stripes that join from cell to cell
    {kBottomLineMark, U'\u03A8'},  // Ψ the mast with its waves
    {kNameMark, U'\u2248'},        // ≈ the two radio waves
}};

// Tells the display the character that shows each of the program's own glyphs
// where it cannot show the glyph itself.
void RegisterGlyphLookAlikes(Display& display) {
  const auto font = ScreenFont();
  for (const LookAlike& look : kLookAlikes) {
    std::array<uint8_t, 16> glyph{};
    const auto first = static_cast<std::ptrdiff_t>(static_cast<size_t>(look.code) * kGlyphBytes);
    std::copy_n(font.begin() + first, kGlyphBytes, glyph.begin());
    display.AddGlyphLookAlike(glyph, look.character);
  }
}

}  // namespace

void LoadFont(Run& run) {
  RegisterGlyphLookAlikes(run.machine.display());
  run.machine.bios().LoadUserGlyphs(ScreenFont(), kLoadedGlyphs, 0, kGlyphBytes, 0);
}

void SetBorderColour(Run& run, uint8_t colour) { run.machine.bios().SetBorderColour(colour); }

}  // namespace vorlane
