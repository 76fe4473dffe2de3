#pragma once
// The video BIOS services the program uses, over the video hardware model.
// Modes: 3 (80x25 colour text), 7 (tolerated, treated as text), 12h (640x480,
// 16 colours, 80x30 character cells of 8x16 pixels).

#include <cstdint>
#include <span>

#include "platform/video/vga.h"

namespace vorlane {

class VideoBios {
 public:
  static constexpr int kFontBytes = 256 * 16;
  // font: the BIOS's own 8x16 font, 256 glyphs of 16 bytes.
  VideoBios(VideoHardware& vga, std::span<const uint8_t, kFontBytes> font);

  // Service 00h: clears video memory, loads the default palette and the BIOS
  // font, homes the cursor with the mode's default shape, selects blinking.
  void SetVideoMode(uint8_t mode);
  // Service 0Fh.
  uint8_t GetVideoMode() const;
  // Service 01h.
  void SetCursorShape(uint8_t start, uint8_t end);
  // Service 02h / 03h (page 0 is the only page).
  void SetCursorPosition(uint8_t page, uint8_t row, uint8_t column);
  void GetCursorPosition(uint8_t page, uint8_t& row, uint8_t& column) const;
  // Service 06h: scrolls the window (character cells, inclusive) up by lines
  // (0 clears it). Text modes fill with blanks in fill_attribute; mode 12h
  // fills the pixels with colour fill_attribute & 0Fh.
  void ScrollUp(uint8_t lines, uint8_t fill_attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  // Service 09h: writes the character count times at the cursor with the
  // attribute; the cursor does not move. In mode 12h the glyph of the BIOS font
  // is drawn in the attribute's colour (bit 7: XOR with what is there).
  void WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count);
  // Service 10h / 03h.
  void SelectBlink(bool blink);
  // Service 11h / 00h: loads count glyphs of bytes_per_glyph scan lines,
  // starting at character first, into character-generator block `block`.
  void LoadUserGlyphs(std::span<const uint8_t> glyphs, uint16_t count, uint16_t first, uint8_t bytes_per_glyph,
                      uint8_t block);
  // Service 0Bh / 00h: the border colour in text modes.
  void SetBorderColour(uint8_t colour);

  int Columns() const;  // 80
  int Rows() const;     // 25 in text modes, 30 in mode 12h
  bool InTextMode() const;
  std::span<const uint8_t, kFontBytes> Font() const { return font_; }
  VideoHardware& vga() { return vga_; }

 private:
  VideoHardware& vga_;
  std::span<const uint8_t, kFontBytes> font_;
};

// The BIOS font embedded in the program.
std::span<const uint8_t, VideoBios::kFontBytes> BiosFont();

}  // namespace vorlane
