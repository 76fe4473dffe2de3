#include "console/windows.h"

#include <algorithm>
#include <array>

#include "run/run.h"
#include "platform/exit.h"

namespace vorlane {
namespace {

// Top-left, horizontal, top-right, vertical, bottom-left, bottom-right.
constexpr std::array<std::array<uint8_t, 6>, 5> kFrameStyles = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},
}};

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kRowBytes = kScreenColumns * 2;

uint16_t GetWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

size_t CellOffset(int column, int row) {  // 1-based window coordinates
  return static_cast<size_t>(row - 1) * kRowBytes + static_cast<size_t>(column - 1) * 2;
}

void PutCell(VideoHardware& vga, int column, int row, uint8_t character, uint8_t attribute) {
  const size_t offset = CellOffset(column, row);
  vga.SetTextByte(offset, character);
  vga.SetTextByte(offset + 1, attribute);
}

void Shade(VideoHardware& vga, int column, int row) {
  if (column > kScreenColumns || row > kScreenRows) return;
  vga.SetTextByte(CellOffset(column, row) + 1, kShadowAttribute);
}

}  // namespace

void AllocWindowStore(Run& run) {
  uint8_t* block = nullptr;
  if (run.machine.dos().AllocateParagraphs(kWindowSlots * kWindowSlotBytes / 16, block) != DosError::None) {
    StopImmediately(0);
  }
  run.state.WindowStore = block;
  run.state.WindowCount = 0;
}

void OpenWindow(Run& run, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t style, uint8_t attribute,
                std::string_view title) {
  RunState& state = run.state;
  if (state.WindowCount >= kWindowSlots || state.WindowStore == nullptr) return;
  // The callers keep their windows on the screen; a rectangle that is not (or
  // would overflow its slot) is refused rather than written outside its place.
  if (x1 < 1 || y1 < 1 || x2 <= x1 || y2 <= y1 || style >= kFrameStyles.size()) return;
  const int last_column = std::min<int>(x2 + 2, kScreenColumns);
  const int last_row = std::min<int>(y2 + 1, kScreenRows);
  if (x2 > kScreenColumns || y2 > kScreenRows) return;
  const int cells_per_row = last_column - x1 + 1;
  const int rows = last_row - y1 + 1;
  if (cells_per_row * rows > kWindowSlotCells) return;

  VideoHardware& vga = run.machine.vga();
  uint8_t* slot = state.WindowStore + static_cast<size_t>(state.WindowCount) * kWindowSlotBytes;
  const size_t top_left = CellOffset(x1, y1);
  PutWord(slot, static_cast<uint16_t>(top_left));
  PutWord(slot + 2, static_cast<uint16_t>(cells_per_row));
  PutWord(slot + 4, static_cast<uint16_t>(rows));
  PutWord(slot + 6, static_cast<uint16_t>(kRowBytes - 2 * cells_per_row));
  uint8_t* cells = slot + 8;
  for (int r = 0; r < rows; ++r) {
    const size_t row_offset = top_left + static_cast<size_t>(r) * kRowBytes;
    for (int i = 0; i < cells_per_row * 2; ++i) *cells++ = vga.TextByte(row_offset + i);
  }

  const auto& frame = kFrameStyles[style];
  const int inner_width = x2 - x1 - 1;
  PutCell(vga, x1, y1, frame[0], attribute);
  for (int c = x1 + 1; c < x2; ++c) PutCell(vga, c, y1, frame[1], attribute);
  PutCell(vga, x2, y1, frame[2], attribute);
  for (size_t i = 0; i < title.size() && x1 + 2 + static_cast<int>(i) <= kScreenColumns; ++i) {
    PutCell(vga, x1 + 2 + static_cast<int>(i), y1, static_cast<uint8_t>(title[i]), attribute);
  }
  for (int r = y1 + 1; r < y2; ++r) {
    PutCell(vga, x1, r, frame[3], attribute);
    for (int c = 0; c < inner_width; ++c) PutCell(vga, x1 + 1 + c, r, ' ', attribute);
    PutCell(vga, x2, r, frame[3], attribute);
    Shade(vga, x2 + 1, r);
    Shade(vga, x2 + 2, r);
  }
  PutCell(vga, x1, y2, frame[4], attribute);
  for (int c = x1 + 1; c < x2; ++c) PutCell(vga, c, y2, frame[1], attribute);
  PutCell(vga, x2, y2, frame[5], attribute);
  Shade(vga, x2 + 1, y2);
  Shade(vga, x2 + 2, y2);
  for (int c = x1 + 2; c <= x2 + 2; ++c) Shade(vga, c, y2 + 1);
  ++state.WindowCount;
}

void CloseWindow(Run& run) {
  RunState& state = run.state;
  if (state.WindowCount == 0 || state.WindowStore == nullptr) return;
  --state.WindowCount;
  const uint8_t* slot = state.WindowStore + static_cast<size_t>(state.WindowCount) * kWindowSlotBytes;
  const size_t top_left = GetWord(slot);
  const int cells_per_row = GetWord(slot + 2);
  const int rows = GetWord(slot + 4);
  const int gap = GetWord(slot + 6);
  VideoHardware& vga = run.machine.vga();
  const uint8_t* cells = slot + 8;
  size_t offset = top_left;
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < cells_per_row * 2; ++i) vga.SetTextByte(offset++, *cells++);
    offset += gap;
  }
}

}  // namespace vorlane
