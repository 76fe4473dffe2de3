#include "platform/terminal/glyph_look.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace vorlane {
namespace {

// U+258F LEFT ONE EIGHTH BLOCK down to U+2589 LEFT SEVEN EIGHTHS BLOCK.
char32_t LeftEighthsBlock(int eighths) { return static_cast<char32_t>(0x2590 - eighths); }

// k when every scan line is the same run of k lit pixels from the left (1 to 7).
int LeftRunOnEveryLine(const GlyphBits& glyph) {
  const uint8_t line = glyph[0];
  if (std::any_of(glyph.begin(), glyph.end(), [line](uint8_t l) { return l != line; })) return 0;
  for (int k = 1; k <= 7; ++k) {
    if (line == static_cast<uint8_t>(0xFF00 >> k)) return k;
  }
  return 0;
}

int DifferingBits(const GlyphBits& a, const GlyphBits& b) {
  int bits = 0;
  for (size_t i = 0; i < a.size(); ++i) bits += std::popcount(static_cast<unsigned>(a[i] ^ b[i]));
  return bits;
}

GlyphBits Shifted(const GlyphBits& glyph, int right, int down) {
  GlyphBits out{};
  for (int line = 0; line < 16; ++line) {
    const int from = line - down;
    if (from < 0 || from >= 16) continue;
    const unsigned bits = glyph[from];
    out[line] = static_cast<uint8_t>(right >= 0 ? bits >> right : bits << -right);
  }
  return out;
}

// Fonts differ in style: a letter drawn a pixel further right or down is
// still that letter. Each pixel of shift costs as much as one differing pixel.
int LookDistance(const GlyphBits& glyph, const GlyphBits& bios) {
  int best = DifferingBits(glyph, bios);
  for (int right = -1; right <= 1; ++right) {
    for (int down = -1; down <= 1; ++down) {
      if (right == 0 && down == 0) continue;
      best = std::min(best, DifferingBits(glyph, Shifted(bios, right, down)) + std::abs(right) + std::abs(down));
    }
  }
  return best;
}

// Several BIOS glyphs are alike (the blanks 00, 20 and FF, for one): a pattern
// is named by the most ordinary code that has it, printable ASCII first, then
// the other printable codes, the control-code pictures last.
int Preference(int code) {
  if (code >= 0x21 && code <= 0x7E) return code;
  if (code == 0x20) return 0x7F;
  if (code >= 0x80 && code <= 0xFE) return 0x100 + code;
  return 0x200 + code;
}

}  // namespace

size_t GlyphLook::GlyphHash::operator()(const GlyphBits& glyph) const {
  uint64_t low, high;
  std::memcpy(&low, glyph.data(), 8);
  std::memcpy(&high, glyph.data() + 8, 8);
  return static_cast<size_t>(low * 0x9E3779B97F4A7C15ULL ^ (high + 0x632BE59BD9B4E019ULL + (low >> 7)));
}

GlyphLook::GlyphLook(std::span<const uint8_t, size_t{256} * 16> bios_font) {
  for (size_t code = 0; code < 256; ++code) {
    std::copy_n(bios_font.begin() + static_cast<std::ptrdiff_t>(code * 16), 16, bios_[code].begin());
  }
  std::array<int, 256> order{};
  for (int code = 0; code < 256; ++code) order[code] = code;
  std::sort(order.begin(), order.end(), [](int a, int b) { return Preference(a) < Preference(b); });
  for (int code : order) bios_codes_.try_emplace(bios_[code], static_cast<uint8_t>(code));
}

void GlyphLook::AddLookAlike(const GlyphBits& glyph, char32_t look_alike) {
  look_alikes_[glyph] = look_alike;
  cached_.fill(false);
}

std::optional<uint8_t> GlyphLook::BiosCodeOf(const GlyphBits& glyph) const {
  auto it = bios_codes_.find(glyph);
  if (it == bios_codes_.end()) return std::nullopt;
  return it->second;
}

char32_t GlyphLook::CharacterFor(uint8_t code, std::span<const uint8_t, 16> glyph) {
  if (cached_[code] && std::equal(glyph.begin(), glyph.end(), cached_glyph_[code].begin())) {
    return cached_character_[code];
  }
  std::copy(glyph.begin(), glyph.end(), cached_glyph_[code].begin());
  cached_character_[code] = Decide(code, cached_glyph_[code]);
  cached_[code] = true;
  return cached_character_[code];
}

char32_t GlyphLook::Decide(uint8_t code, const GlyphBits& glyph) const {
  if (glyph == bios_[code]) return Cp437ToUnicode(code);
  if (auto it = look_alikes_.find(glyph); it != look_alikes_.end()) return it->second;
  if (const int k = LeftRunOnEveryLine(glyph); k != 0) return LeftEighthsBlock(k);
  if (auto equal = BiosCodeOf(glyph)) return Cp437ToUnicode(*equal);
  // The nearest BIOS glyph. A font of the PC character set of its own (the
  // program's) draws most codes a little differently from ours, so the code
  // keeps its own character unless another glyph is less than half as far.
  int best_code = code;
  int best_distance = LookDistance(glyph, bios_[code]);
  const int own_distance = best_distance;
  for (int other = 0; other < 256; ++other) {
    const int distance = LookDistance(glyph, bios_[other]);
    if (distance < best_distance || (distance == best_distance && Preference(other) < Preference(best_code))) {
      best_distance = distance;
      best_code = other;
    }
  }
  if (own_distance <= 2 * best_distance) best_code = code;
  return Cp437ToUnicode(static_cast<uint8_t>(best_code));
}

}  // namespace vorlane
