#pragma once
// The video hardware of the emulated PC: text video memory (segment B800),
// planar graphics memory of mode 12h (segment A000) written through the
// sequencer's map mask, the DAC, the attribute controller's palette and blink
// select, the CRTC cursor, the border colour, the character generator and the
// input status register. It knows nothing of terminals: a display reads it and
// is told of every change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vorlane {

class VideoListener {
 public:
  virtual ~VideoListener() = default;
  // Something visible changed. line_output is true while the console text
  // layer writes plain lines (see VideoHardware::LineOutputScope).
  virtual void VideoChanged(bool line_output) = 0;
  // Port 3DA, bit 3: whether the display counts as being in vertical retrace.
  virtual bool InRetrace() = 0;
};

// The screen geometry of the modes the program uses.
inline constexpr uint8_t kGraphicsMode = 0x12;  // 640x480, 16 colours
inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;      // 8x16 character cells in mode 12h
inline constexpr int kCellHeight = 16;        // scan lines of a character cell
inline constexpr int kBytesPerScanLine = 80;  // of one plane in mode 12h

struct DacColour {
  uint8_t red = 0, green = 0, blue = 0;  // 6 bits each
  bool operator==(const DacColour&) const = default;
};

class VideoHardware {
 public:
  static constexpr size_t kTextMemoryBytes = 0x8000;  // 32 KB from B800:0000
  static constexpr size_t kPlaneBytes = 0x10000;      // one 64 KB plane at A000
  static constexpr int kGlyphBytes = 16;

  // Text video memory. Past its end there is no text memory: writes there are
  // lost and reads give FF, as on the card, rather than landing on the screen.
  uint8_t TextByte(size_t offset) const { return offset < kTextMemoryBytes ? text_[offset] : 0xFF; }
  void SetTextByte(size_t offset, uint8_t value);
  void FillText(size_t offset, size_t count, uint8_t value);
  // Every cell of text memory, all its pages: character and attribute.
  void FillTextCells(uint8_t character, uint8_t attribute);

  // Graphics memory: a CPU write goes to every plane enabled in the map mask.
  // Offsets past a plane's 64 KB are lost on writing and read as 0.
  void WriteGraphics(size_t offset, uint8_t value);
  uint8_t PlaneByte(int plane, size_t offset) const {
    return offset < kPlaneBytes && planes_ ? (*planes_)[plane & 3][offset] : 0;
  }
  void SetPlaneByte(int plane, size_t offset, uint8_t value);  // for the BIOS
  void ClearGraphics();
  // The colour number (0 to 15) of a pixel of mode 12h.
  uint8_t Pixel(int x, int y) const;

  // I/O ports: 3C4/3C5 sequencer (index 2: map mask), 3C7/3C8/3C9 DAC,
  // 3DA input status (bit 3: vertical retrace). Others are ignored; reads of
  // unknown ports give FF.
  void Out(uint16_t port, uint8_t value);
  uint8_t In(uint16_t port);
  uint8_t MapMask() const { return map_mask_; }

  // DAC and attribute controller.
  DacColour Dac(int index) const { return dac_[index & 0xFF]; }
  void SetDac(int index, DacColour colour);
  uint8_t AttributePalette(int index) const { return attribute_palette_[index & 15]; }
  void SetAttributePalette(int index, uint8_t dac_index);
  bool BlinkEnabled() const { return blink_; }
  void SetBlinkEnabled(bool blink);
  uint8_t BorderColour() const { return border_; }
  void SetBorderColour(uint8_t colour);

  // Mode (as the BIOS last set it), cursor.
  uint8_t Mode() const { return mode_; }
  void SetModeNumber(uint8_t mode);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void SetCursorPosition(int row, int column);
  uint8_t CursorStart() const { return cursor_start_; }
  uint8_t CursorEnd() const { return cursor_end_; }
  // Start line bit 5 (20h) or a start below the end hides the cursor, as on a VGA.
  bool CursorVisible() const;
  void SetCursorShape(uint8_t start, uint8_t end);

  // Character generator, block 0: 256 glyphs of 16 scan lines.
  std::span<const uint8_t, kGlyphBytes> Glyph(uint8_t code) const;
  void SetGlyph(uint8_t code, std::span<const uint8_t> scan_lines);

  void SetListener(VideoListener* listener) { listener_ = listener; }

  // Marks the changes made while it lives as plain console line output.
  class LineOutputScope {
   public:
    explicit LineOutputScope(VideoHardware& vga) : vga_(vga) { ++vga_.line_output_depth_; }
    ~LineOutputScope() { --vga_.line_output_depth_; }
    LineOutputScope(const LineOutputScope&) = delete;
    LineOutputScope& operator=(const LineOutputScope&) = delete;

   private:
    VideoHardware& vga_;
  };

 private:
  void Changed();

  std::array<uint8_t, kTextMemoryBytes> text_{};
  // The four planes, made at the first byte that is not 0: a run that never
  // draws in mode 12h neither fills nor touches their 256 KB.
  using Planes = std::array<std::array<uint8_t, kPlaneBytes>, 4>;
  std::unique_ptr<Planes> planes_;
  Planes& WritablePlanes();
  std::array<DacColour, 256> dac_{};
  std::array<uint8_t, 16> attribute_palette_{0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  std::array<uint8_t, size_t{256} * kGlyphBytes> glyphs_{};
  uint8_t sequencer_index_ = 0;
  uint8_t map_mask_ = 0x0F;
  uint8_t dac_read_index_ = 0, dac_write_index_ = 0;
  int dac_read_component_ = 0, dac_write_component_ = 0;
  DacColour dac_write_latch_{};
  bool blink_ = true;
  uint8_t border_ = 0;
  uint8_t mode_ = 3;
  int cursor_row_ = 0, cursor_column_ = 0;
  uint8_t cursor_start_ = 6, cursor_end_ = 7;
  int line_output_depth_ = 0;
  unsigned unwatched_status_reads_ = 0;
  VideoListener* listener_ = nullptr;
};

}  // namespace vorlane
