#include "platform/video/bios.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vorlane::assets {
extern const uint8_t bios_font_8x16[];
extern const size_t bios_font_8x16_size;
}  // namespace vorlane::assets

namespace vorlane {
namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kDefaultAttribute = 0x07;

constexpr std::array<uint8_t, 16> kDefaultAttributePalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The EGA-compatible 64 colours of the first DAC entries: bits 2, 1, 0 are the
// strong red, green and blue, bits 5, 4, 3 the weak ones.
DacColour DefaultDacEntry(int index) {
  auto level = [index](int strong_bit, int weak_bit) {
    return static_cast<uint8_t>(42 * ((index >> strong_bit) & 1) + 21 * ((index >> weak_bit) & 1));
  };
  return DacColour{level(2, 5), level(1, 4), level(0, 3)};
}

size_t TextOffset(int row, int column) { return (static_cast<size_t>(row) * kColumns + column) * 2; }

// One scan line's byte in a plane, for a pixel colour filled across the byte.
uint8_t FillByte(uint8_t colour, int plane) { return ((colour >> plane) & 1) ? 0xFF : 0x00; }

}  // namespace

VideoBios::VideoBios(VideoHardware& vga, std::span<const uint8_t, kFontBytes> font) : vga_(vga), font_(font) {}

void VideoBios::SetVideoMode(uint8_t mode) {
  vga_.SetModeNumber(mode);
  if (mode == kGraphicsMode) {
    vga_.ClearGraphics();
  } else {
    // Every page of text memory, not only the visible one, is blanked.
    vga_.FillTextCells(kBlank, kDefaultAttribute);
  }
  for (int index = 0; index < 256; ++index) {
    vga_.SetDac(index, index < 64 ? DefaultDacEntry(index) : DacColour{});
  }
  for (int index = 0; index < 16; ++index) vga_.SetAttributePalette(index, kDefaultAttributePalette[index]);
  for (int code = 0; code < 256; ++code) {
    vga_.SetGlyph(static_cast<uint8_t>(code), font_.subspan(static_cast<size_t>(code) * 16, 16));
  }
  vga_.SetBlinkEnabled(true);
  vga_.SetCursorPosition(0, 0);
  if (mode != kGraphicsMode) vga_.SetCursorShape(6, 7);
  vga_.SetBorderColour(0);
  vga_.Out(0x3C4, 2);
  vga_.Out(0x3C5, 0x0F);
}

uint8_t VideoBios::GetVideoMode() const { return vga_.Mode(); }

void VideoBios::SetCursorShape(uint8_t start, uint8_t end) { vga_.SetCursorShape(start, end); }

void VideoBios::SetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
  if (page != 0) return;  // there is no other page to move a cursor on
  vga_.SetCursorPosition(row, column);
}

void VideoBios::GetCursorPosition(uint8_t /*page*/, uint8_t& row, uint8_t& column) const {
  row = static_cast<uint8_t>(vga_.CursorRow());
  column = static_cast<uint8_t>(vga_.CursorColumn());
}

void VideoBios::ScrollUp(uint8_t lines, uint8_t fill_attribute, uint8_t top, uint8_t left, uint8_t bottom,
                         uint8_t right) {
  const int last_row = std::min<int>(bottom, Rows() - 1);
  const int last_column = std::min<int>(right, Columns() - 1);
  if (top > last_row || left > last_column) return;
  const int height = last_row - top + 1;
  const int shift = (lines == 0 || lines > height) ? height : lines;  // 0 clears the window

  if (InTextMode()) {
    for (int row = top; row <= last_row; ++row) {
      for (int column = left; column <= last_column; ++column) {
        const size_t to = TextOffset(row, column);
        if (row + shift <= last_row) {
          const size_t from = TextOffset(row + shift, column);
          vga_.SetTextByte(to, vga_.TextByte(from));
          vga_.SetTextByte(to + 1, vga_.TextByte(from + 1));
        } else {
          vga_.SetTextByte(to, kBlank);
          vga_.SetTextByte(to + 1, fill_attribute);
        }
      }
    }
    return;
  }

  const uint8_t fill_colour = fill_attribute & 0x0F;
  for (int y = top * kCellHeight; y < (last_row + 1) * kCellHeight; ++y) {
    const bool moved = y + shift * kCellHeight < (last_row + 1) * kCellHeight;
    for (int column = left; column <= last_column; ++column) {
      const size_t to = static_cast<size_t>(y) * kBytesPerScanLine + column;
      const size_t from = to + static_cast<size_t>(shift) * kCellHeight * kBytesPerScanLine;
      for (int plane = 0; plane < 4; ++plane) {
        vga_.SetPlaneByte(plane, to, moved ? vga_.PlaneByte(plane, from) : FillByte(fill_colour, plane));
      }
    }
  }
}

void VideoBios::WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count) {
  const int cells = Columns() * Rows();
  int cell = vga_.CursorRow() * Columns() + vga_.CursorColumn();
  for (uint16_t n = 0; n < count && cell < cells; ++n, ++cell) {
    const int row = cell / Columns(), column = cell % Columns();
    if (InTextMode()) {
      vga_.SetTextByte(TextOffset(row, column), character);
      vga_.SetTextByte(TextOffset(row, column) + 1, attribute);
      continue;
    }
    // Graphics: the BIOS's own font, whatever the character generator holds.
    const uint8_t colour = attribute & 0x0F;
    const bool exclusive_or = (attribute & 0x80) != 0;
    for (int line = 0; line < kCellHeight; ++line) {
      const uint8_t bits = font_[static_cast<size_t>(character) * 16 + line];
      const size_t offset = static_cast<size_t>(row * kCellHeight + line) * kBytesPerScanLine + column;
      for (int plane = 0; plane < 4; ++plane) {
        const uint8_t foreground = ((colour >> plane) & 1) ? bits : 0;
        const uint8_t value =
            exclusive_or ? static_cast<uint8_t>(vga_.PlaneByte(plane, offset) ^ foreground) : foreground;
        vga_.SetPlaneByte(plane, offset, value);
      }
    }
  }
  if (!InTextMode()) {
    vga_.Out(0x3C4, 2);
    vga_.Out(0x3C5, 0x0F);
  }
}

void VideoBios::SelectBlink(bool blink) { vga_.SetBlinkEnabled(blink); }

void VideoBios::LoadUserGlyphs(std::span<const uint8_t> glyphs, uint16_t count, uint16_t first, uint8_t bytes_per_glyph,
                               uint8_t block) {
  if (block != 0) return;  // only block 0 is ever shown
  const size_t lines = std::min<size_t>(bytes_per_glyph, VideoHardware::kGlyphBytes);
  for (uint16_t n = 0; n < count; ++n) {
    const size_t code = static_cast<size_t>(first) + n;
    if (code > 255) break;
    const size_t start = static_cast<size_t>(n) * bytes_per_glyph;
    if (start + lines > glyphs.size()) break;
    // Lines below the loaded height stay empty, as on a card whose cells are
    // taller than the glyphs given.
    std::array<uint8_t, VideoHardware::kGlyphBytes> glyph{};
    std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>(start), lines, glyph.begin());
    vga_.SetGlyph(static_cast<uint8_t>(code), glyph);
  }
}

void VideoBios::SetBorderColour(uint8_t colour) { vga_.SetBorderColour(colour); }

int VideoBios::Columns() const { return kColumns; }

int VideoBios::Rows() const { return InTextMode() ? kTextRows : kGraphicsRows; }

bool VideoBios::InTextMode() const { return vga_.Mode() != kGraphicsMode; }

std::span<const uint8_t, VideoBios::kFontBytes> BiosFont() {
  // The build embeds the asset; a font of the wrong size is a broken build.
  if (assets::bios_font_8x16_size != static_cast<size_t>(VideoBios::kFontBytes)) std::abort();
  return std::span<const uint8_t, VideoBios::kFontBytes>(assets::bios_font_8x16, VideoBios::kFontBytes);
}

}  // namespace vorlane
