/*
 * Turns the emulated video memory into a frame of characters with RGB colours. Build looks up the
 * 16 screen colours, then either reads text cells straight from their code and attribute bytes or
 * classifies each 8x16 graphics cell as one colour, a BIOS glyph in two colours, or a half block
 * in two mean colours. Between graphics frames the builder keeps the plane bytes and the
 * classified shapes, so only cells with changed pixels are classified again. The frame returned is
 * the builder's own, and the next Build overwrites it.
 */
#include "platform/terminal/screen_frame.h"

#include <array>
#include <bit>

#include "platform/cp437.h"

namespace vorlane {
namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';
constexpr size_t kGraphicsPlaneBytes = static_cast<size_t>(kBytesPerScanLine) * kGraphicsRows * kCellHeight;
constexpr int kGraphicsCells = kColumns * kGraphicsRows;

// Maps 0 to 63 onto 0 to 255, rounding down: 63 gives 255 and 32 gives 129.
uint8_t Widen(uint8_t six_bits) { return static_cast<uint8_t>(six_bits * 255 / 63); }

// The 16 scan lines of one 8x16 cell of mode 12h, one byte per plane and line.
struct CellPlanes {
  std::array<std::array<uint8_t, 4>, kCellHeight> lines;

  // The pixels of one line that have the colour, as a bit mask.
  uint8_t Mask(int line, int colour) const {
    // Starts with all eight pixels, and each plane strikes out those whose bit disagrees with the
    // colour. For colour 5, planes 0 and 2 are taken as they are, 1 and 3 inverted.
    uint8_t mask = 0xFF;
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t bits = lines[line][plane];
      mask &= ((colour >> plane) & 1) ? bits : static_cast<uint8_t>(~bits);
    }
    return mask;
  }
  int ColourAt(int line, int bit) const {
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) colour |= ((lines[line][plane] >> bit) & 1) << plane;
    return colour;
  }
};

// Spreads the 8 bits of a plane byte over the 8 nibbles of a word, the
// leftmost pixel in the lowest nibble: four of them, shifted by their plane
// number and combined, give the colour numbers of 8 pixels at once.
constexpr std::array<uint32_t, 256> kSpreadBits = [] {
  std::array<uint32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      // Byte 0x81, the outermost two pixels, becomes 0x10000001.
      if (byte & (0x80 >> pixel)) table[byte] |= 1u << (4 * pixel);
    }
  }
  return table;
}();

// The average weighted by pixel counts; adding half the total rounds to the nearest. With 48
// pixels of red 255 and 16 of red 0 it is (12240 + 32) / 64 = 191.
Rgb Mean(const std::array<Rgb, 16>& colours, const std::array<uint8_t, 16>& counts) {
  unsigned red = 0, green = 0, blue = 0, total = 0;
  for (int colour = 0; colour < 16; ++colour) {
    const unsigned n = counts[colour];
    if (n == 0) continue;
    red += colours[colour].red * n;
    green += colours[colour].green * n;
    blue += colours[colour].blue * n;
    total += n;
  }
  if (total == 0) return {};
  return Rgb{static_cast<uint8_t>((red + total / 2) / total), static_cast<uint8_t>((green + total / 2) / total),
             static_cast<uint8_t>((blue + total / 2) / total)};
}

}  // namespace

Rgb ScreenColour(const VideoHardware& vga, int colour_number) {
  // Two lookups: the attribute palette turns the colour number into a DAC index, and the DAC gives
  // the colour. A program can change either without touching a pixel.
  const DacColour dac = vga.Dac(vga.AttributePalette(colour_number & 15));
  return Rgb{Widen(dac.red), Widen(dac.green), Widen(dac.blue)};
}

const ScreenFrame& ScreenFrameBuilder::Build(const VideoHardware& vga, GlyphLook& look) {
  std::array<Rgb, 16> colours;
  for (int colour = 0; colour < 16; ++colour) colours[colour] = ScreenColour(vga, colour);
  frame_.columns = kColumns;
  if (vga.Mode() == kGraphicsMode) {
    BuildGraphics(vga, look, colours);
  } else {
    // Text overwrites the same cells, so the next graphics frame has to start from nothing.
    graphics_known_ = false;
    BuildText(vga, look, colours);
  }
  return frame_;
}

void ScreenFrameBuilder::BuildText(const VideoHardware& vga, GlyphLook& look, const std::array<Rgb, 16>& colours) {
  frame_.rows = kTextRows;
  frame_.cells.resize(static_cast<size_t>(kColumns) * kTextRows);
  const bool blink = vga.BlinkEnabled();
  for (int cell = 0; cell < kColumns * kTextRows; ++cell) {
    const uint8_t code = vga.TextByte(static_cast<size_t>(cell) * 2);
    const uint8_t attribute = vga.TextByte(static_cast<size_t>(cell) * 2 + 1);
    ScreenCell& out = frame_.cells[cell];
    out.character = look.CharacterFor(code, vga.Glyph(code));
    // Attribute 0x9E is colour 14 on colour 1, blinking, when blinking is enabled, and colour 14
    // on colour 9, steady, when it is not.
    out.foreground = colours[attribute & 0x0F];
    // Bit 7 either blinks (then the background has only three bits) or
    // brightens the background.
    out.background = colours[blink ? (attribute >> 4) & 0x07 : attribute >> 4];
    out.blink = blink && (attribute & 0x80) != 0;
  }
  const int row = vga.CursorRow(), column = vga.CursorColumn();
  // A cursor placed outside the text screen counts as hidden, though its position is still passed
  // on as read.
  frame_.cursor_visible = vga.CursorVisible() && row >= 0 && row < kTextRows && column >= 0 && column < kColumns;
  frame_.cursor_row = row;
  frame_.cursor_column = column;
  const int height = (vga.CursorEnd() & 0x1F) - (vga.CursorStart() & 0x1F) + 1;
  frame_.cursor_style = height >= 8 ? CursorStyle::Block : CursorStyle::Underline;
}

// Works in two passes: the first compares video memory with the copy in planes_ and marks the
// cells that differ, the second classifies the marked cells and colours them. Unmarked cells are
// skipped unless the palette has changed.
void ScreenFrameBuilder::BuildGraphics(const VideoHardware& vga, const GlyphLook& look,
                                       const std::array<Rgb, 16>& colours) {
  const bool first = !graphics_known_;
  if (first) {
    planes_.assign(4 * kGraphicsPlaneBytes, 0);
    shapes_.assign(kGraphicsCells, CellShape{});
    // Every cell starts as changed, because the copy starts as zeros and a cell that really is all
    // zeros would otherwise never be classified.
    changed_.assign(kGraphicsCells, 1);
    frame_.cells.assign(kGraphicsCells, ScreenCell{});
    graphics_known_ = true;
  }
  frame_.rows = kGraphicsRows;

  // Which cells have pixels other than last time: plane by plane, scan line
  // by scan line, so the model is read in its own order.
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t* seen = planes_.data() + static_cast<size_t>(plane) * kGraphicsPlaneBytes;
    for (int scan_line = 0; scan_line < kGraphicsRows * kCellHeight; ++scan_line) {
      uint8_t* cells_changed = changed_.data() + static_cast<size_t>(scan_line / kCellHeight) * kColumns;
      const size_t line_start = static_cast<size_t>(scan_line) * kBytesPerScanLine;
      for (int column = 0; column < kBytesPerScanLine; ++column) {
        const uint8_t byte = vga.PlaneByte(plane, line_start + column);
        uint8_t& last = seen[line_start + column];
        // A plane byte is 8 pixels, one cell wide, so byte column and cell column are the same.
        // The mark gathers differences over 4 planes and 16 lines, hence the OR.
        cells_changed[column] |= static_cast<uint8_t>(byte != last);
        last = byte;
      }
    }
  }

  // In a palette fade the pixels stay, so each cell only gets new colours from its stored shape.
  const bool recolour = first || colours != graphics_colours_;
  graphics_colours_ = colours;
  CellPlanes planes;
  for (int cell = 0; cell < kGraphicsCells; ++cell) {
    CellShape& shape = shapes_[cell];
    if (changed_[cell] != 0) {
      changed_[cell] = 0;
      const int row = cell / kColumns, column = cell % kColumns;
      for (int line = 0; line < kCellHeight; ++line) {
        const size_t offset = static_cast<size_t>(row * kCellHeight + line) * kBytesPerScanLine + column;
        for (int plane = 0; plane < 4; ++plane)
          planes.lines[line][plane] = planes_[static_cast<size_t>(plane) * kGraphicsPlaneBytes + offset];
      }
      shape = CellShape{};
      // The top left pixel names the first colour, and the first line holding any other colour
      // names the second.
      const int first_colour = planes.ColourAt(0, 7);
      GlyphBits first_mask{};
      int second = -1;
      for (size_t line = 0; line < first_mask.size(); ++line) {
        const uint8_t mask = planes.Mask(static_cast<int>(line), first_colour);
        first_mask[line] = mask;
        if (second < 0 && mask != 0xFF) {
          // The mask is not 0xFF here, so its inverse has a set bit to find: mask 0xF3 leaves
          // 0x0C, and bit 2 is taken. Any of the other pixels would do, since a third colour is
          // found out below.
          second = planes.ColourAt(static_cast<int>(line),
                                   std::countr_zero(static_cast<unsigned>(static_cast<uint8_t>(~mask))));
        }
      }
      bool found = false;
      if (second < 0) {
        shape.foreground = shape.background = static_cast<uint8_t>(first_colour);
        found = true;
      } else {
        GlyphBits second_mask{};
        bool two_colours = true;
        int first_pixels = 0;
        for (int line = 0; line < kCellHeight; ++line) {
          second_mask[line] = planes.Mask(line, second);
          // A pixel in neither mask has a third colour, and no glyph can show the cell.
          if ((first_mask[line] | second_mask[line]) != 0xFF) two_colours = false;
          first_pixels += std::popcount(static_cast<unsigned>(first_mask[line]));
        }
        if (two_colours) {
          // Text has fewer lit pixels than background, so the colour with
          // fewer pixels is tried as the foreground first.
          const bool first_is_foreground = first_pixels <= 64;
          // Of the cell's 128 pixels, 64 are half. If the first colour has 100, the second is
          // tried as foreground first; the other order is still tried, for glyphs that are mostly
          // lit.
          const int foregrounds[2] = {first_is_foreground ? first_colour : second,
                                      first_is_foreground ? second : first_colour};
          for (int foreground : foregrounds) {
            const GlyphBits& mask = foreground == first_colour ? first_mask : second_mask;
            if (auto code = look.BiosCodeOf(mask)) {
              shape.character = Cp437ToUnicode(*code);
              shape.foreground = static_cast<uint8_t>(foreground);
              shape.background = static_cast<uint8_t>(foreground == first_colour ? second : first_colour);
              found = true;
              break;
            }
          }
        }
      }
      if (!found) {
        // Reached with three or more colours, or two in a pattern no BIOS glyph has. The
        // foreground paints the upper half and the background the lower. The shape stores pixel
        // counts, not mean colours, so that a new palette can be averaged without reading the
        // pixels again.
        shape.character = kUpperHalfBlock;
        shape.mixed = true;
        for (int line = 0; line < kCellHeight; ++line) {
          auto& counts = line < kCellHeight / 2 ? shape.upper : shape.lower;
          const auto& bytes = planes.lines[line];
          uint32_t colours_of_pixels = kSpreadBits[bytes[0]] | kSpreadBits[bytes[1]] << 1 | kSpreadBits[bytes[2]] << 2 |
                                       kSpreadBits[bytes[3]] << 3;
          // Each step takes one pixel's colour number from the lowest nibble. A half has 64
          // pixels, the most one count can reach.
          for (int pixel = 0; pixel < 8; ++pixel, colours_of_pixels >>= 4) ++counts[colours_of_pixels & 15];
        }
      }
    } else if (!recolour) {
      continue;
    }
    ScreenCell& out = frame_.cells[cell];
    out.character = shape.character;
    out.blink = false;
    if (shape.mixed) {
      out.foreground = Mean(colours, shape.upper);
      out.background = Mean(colours, shape.lower);
    } else {
      out.foreground = colours[shape.foreground];
      out.background = colours[shape.background];
    }
  }
  // Mode 12h has no hardware cursor.
  frame_.cursor_visible = false;
  frame_.cursor_row = vga.CursorRow();
  frame_.cursor_column = vga.CursorColumn();
  frame_.cursor_style = CursorStyle::Underline;
}

}  // namespace vorlane
