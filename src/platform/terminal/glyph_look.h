#pragma once
// Which Unicode character shows a character cell on a terminal, given the
// glyph the emulated character generator holds for its code. A terminal has
// its own font, so a redefined glyph can only be shown by a character that
// looks like it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

namespace vorlane {

using GlyphBits = std::array<uint8_t, 16>;  // 16 scan lines, bit 7 leftmost

class GlyphLook {
 public:
  explicit GlyphLook(std::span<const uint8_t, size_t{256} * 16> bios_font);

  // A glyph of the program's own font that no BIOS glyph resembles, with the
  // character that shows it.
  void AddLookAlike(const GlyphBits& glyph, char32_t look_alike);

  // The character for code when the character generator holds glyph for it:
  // the code's own CP437 character while its glyph is the BIOS's; a
  // registered look-alike; an eighth block for a glyph that is the same run of
  // k pixels from the left on every line; the character of an equal BIOS glyph;
  // else that of the nearest BIOS glyph, allowing for a pixel of shift, where
  // the code's own counts as nearest unless another is less than half as far
  // (another font's letters are never quite ours). Remembered per code until
  // the glyph changes.
  char32_t CharacterFor(uint8_t code, std::span<const uint8_t, 16> glyph);

  // The code of the BIOS glyph equal to glyph, if there is one.
  std::optional<uint8_t> BiosCodeOf(const GlyphBits& glyph) const;

 private:
  struct GlyphHash {
    size_t operator()(const GlyphBits& glyph) const;
  };

  char32_t Decide(uint8_t code, const GlyphBits& glyph) const;

  std::array<GlyphBits, 256> bios_{};
  std::unordered_map<GlyphBits, uint8_t, GlyphHash> bios_codes_;
  std::map<GlyphBits, char32_t> look_alikes_;
  std::array<GlyphBits, 256> cached_glyph_{};
  std::array<char32_t, 256> cached_character_{};
  std::array<bool, 256> cached_{};
};

}  // namespace vorlane
