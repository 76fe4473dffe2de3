#include "platform/video/vga.h"

#include <algorithm>
#include <cstring>

namespace vorlane {
namespace {

constexpr uint16_t kSequencerIndexPort = 0x3C4;
constexpr uint16_t kSequencerDataPort = 0x3C5;
constexpr uint16_t kDacReadIndexPort = 0x3C7;
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kMapMaskRegister = 2;

}  // namespace

// Every setter notifies only when something actually changed: the program
// selects blinking and sets the palette it already has before the screen is
// ever drawn, and a display must not take that for a screen operation.

void VideoHardware::SetTextByte(size_t offset, uint8_t value) {
  if (offset >= kTextMemoryBytes) return;
  uint8_t& cell = text_[offset];
  if (cell == value) return;
  cell = value;
  Changed();
}

void VideoHardware::FillText(size_t offset, size_t count, uint8_t value) {
  bool changed = false;
  for (size_t i = 0; i < count && offset + i < kTextMemoryBytes; ++i) {
    uint8_t& cell = text_[offset + i];
    if (cell != value) {
      cell = value;
      changed = true;
    }
  }
  if (changed) Changed();
}

void VideoHardware::FillTextCells(uint8_t character, uint8_t attribute) {
  bool changed = false;
  for (size_t offset = 0; offset < kTextMemoryBytes; offset += 2) {
    changed |= text_[offset] != character || text_[offset + 1] != attribute;
    text_[offset] = character;
    text_[offset + 1] = attribute;
  }
  if (changed) Changed();
}

VideoHardware::Planes& VideoHardware::WritablePlanes() {
  if (!planes_) planes_ = std::make_unique<Planes>();
  return *planes_;
}

void VideoHardware::WriteGraphics(size_t offset, uint8_t value) {
  if (offset >= kPlaneBytes || (value == 0 && !planes_)) return;
  bool changed = false;
  for (int plane = 0; plane < 4; ++plane) {
    if ((map_mask_ & (1 << plane)) == 0) continue;
    uint8_t& byte = WritablePlanes()[plane][offset];
    if (byte != value) {
      byte = value;
      changed = true;
    }
  }
  if (changed) Changed();
}

void VideoHardware::SetPlaneByte(int plane, size_t offset, uint8_t value) {
  if (offset >= kPlaneBytes || (value == 0 && !planes_)) return;
  uint8_t& byte = WritablePlanes()[plane & 3][offset];
  if (byte == value) return;
  byte = value;
  Changed();
}

void VideoHardware::ClearGraphics() {
  if (!planes_) return;
  bool changed = false;
  for (auto& plane : *planes_) {
    if (std::any_of(plane.begin(), plane.end(), [](uint8_t b) { return b != 0; })) {
      plane.fill(0);
      changed = true;
    }
  }
  if (changed) Changed();
}

uint8_t VideoHardware::Pixel(int x, int y) const {
  const size_t offset = static_cast<size_t>(y) * kBytesPerScanLine + static_cast<size_t>(x) / 8;
  const int bit = 7 - (x & 7);
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if ((PlaneByte(plane, offset) >> bit) & 1) colour |= static_cast<uint8_t>(1 << plane);
  }
  return colour;
}

void VideoHardware::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case kSequencerIndexPort:
      sequencer_index_ = value;
      break;
    case kSequencerDataPort:
      if (sequencer_index_ == kMapMaskRegister) map_mask_ = value & 0x0F;
      break;
    case kDacReadIndexPort:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      break;
    case kDacWriteIndexPort:
      dac_write_index_ = value;
      dac_write_component_ = 0;
      break;
    case kDacDataPort: {
      // The DAC latches red and green and stores the entry with its blue,
      // then moves on to the next entry, as the real one does.
      const uint8_t v = value & 0x3F;
      if (dac_write_component_ == 0) {
        dac_write_latch_.red = v;
      } else if (dac_write_component_ == 1) {
        dac_write_latch_.green = v;
      } else {
        dac_write_latch_.blue = v;
      }
      if (++dac_write_component_ == 3) {
        dac_write_component_ = 0;
        SetDac(dac_write_index_, dac_write_latch_);
        ++dac_write_index_;
      }
      break;
    }
    default:
      break;
  }
}

uint8_t VideoHardware::In(uint16_t port) {
  switch (port) {
    case kSequencerIndexPort:
      return sequencer_index_;
    case kSequencerDataPort:
      return sequencer_index_ == kMapMaskRegister ? map_mask_ : 0xFF;
    case kDacWriteIndexPort:
      return dac_write_index_;
    case kDacDataPort: {
      const DacColour& colour = dac_[dac_read_index_];
      const uint8_t v = dac_read_component_ == 0 ? colour.red : dac_read_component_ == 1 ? colour.green : colour.blue;
      if (++dac_read_component_ == 3) {
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      return v;
    }
    case kInputStatusPort: {
      // Bit 3 is vertical retrace; bit 0 (display disabled) is set during it
      // as well. Without a display nobody paces the frames, so the retrace
      // comes on every other read and a polling loop cannot hang.
      const bool retrace = listener_ != nullptr ? listener_->InRetrace() : (++unwatched_status_reads_ & 1) != 0;
      return retrace ? 0x09 : 0x00;
    }
    default:
      return 0xFF;
  }
}

void VideoHardware::SetDac(int index, DacColour colour) {
  colour.red &= 0x3F;
  colour.green &= 0x3F;
  colour.blue &= 0x3F;
  DacColour& entry = dac_[index & 0xFF];
  if (entry == colour) return;
  entry = colour;
  Changed();
}

void VideoHardware::SetAttributePalette(int index, uint8_t dac_index) {
  uint8_t& entry = attribute_palette_[index & 15];
  dac_index &= 0x3F;
  if (entry == dac_index) return;
  entry = dac_index;
  Changed();
}

void VideoHardware::SetBlinkEnabled(bool blink) {
  if (blink_ == blink) return;
  blink_ = blink;
  Changed();
}

void VideoHardware::SetBorderColour(uint8_t colour) {
  if (border_ == colour) return;
  border_ = colour;
  Changed();
}

void VideoHardware::SetModeNumber(uint8_t mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  Changed();
}

void VideoHardware::SetCursorPosition(int row, int column) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  cursor_row_ = row;
  cursor_column_ = column;
  Changed();
}

bool VideoHardware::CursorVisible() const {
  if (cursor_start_ & 0x20) return false;
  return (cursor_start_ & 0x1F) <= (cursor_end_ & 0x1F);
}

void VideoHardware::SetCursorShape(uint8_t start, uint8_t end) {
  if (cursor_start_ == start && cursor_end_ == end) return;
  cursor_start_ = start;
  cursor_end_ = end;
  Changed();
}

std::span<const uint8_t, VideoHardware::kGlyphBytes> VideoHardware::Glyph(uint8_t code) const {
  return std::span<const uint8_t, kGlyphBytes>(glyphs_.data() + static_cast<size_t>(code) * kGlyphBytes, kGlyphBytes);
}

void VideoHardware::SetGlyph(uint8_t code, std::span<const uint8_t> scan_lines) {
  std::array<uint8_t, kGlyphBytes> glyph{};
  std::copy_n(scan_lines.begin(), std::min<size_t>(scan_lines.size(), kGlyphBytes), glyph.begin());
  uint8_t* target = glyphs_.data() + static_cast<size_t>(code) * kGlyphBytes;
  if (std::memcmp(target, glyph.data(), kGlyphBytes) == 0) return;
  std::memcpy(target, glyph.data(), kGlyphBytes);
  Changed();
}

void VideoHardware::Changed() {
  if (listener_ != nullptr) listener_->VideoChanged(line_output_depth_ > 0);
}

}  // namespace vorlane
