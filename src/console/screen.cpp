#include "console/screen.h"

#include "run/run.h"

namespace vorlane {

void WriteAt(Run& run, uint8_t column, uint8_t row, uint16_t attribute, std::string_view text) {
  VideoBios& bios = run.machine.bios();
  const auto high = static_cast<uint8_t>(attribute >> 8);
  const auto cell_attribute = static_cast<uint8_t>((attribute & 0xFF) ^ high);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto x = static_cast<uint8_t>(column + i);
    bios.SetCursorPosition(0, row, x);
    bios.ScrollUp(1, high, row, x, row, x);
    bios.WriteCharAttr(static_cast<uint8_t>(text[i]), cell_attribute, 1);
  }
}

void PokeText(Run& run, uint8_t column, uint8_t row, std::string_view text, uint8_t attribute) {
  VideoHardware& vga = run.machine.vga();
  size_t offset = static_cast<size_t>(row) * 160 + static_cast<size_t>(column) * 2;
  for (char c : text) {
    vga.SetTextByte(offset, static_cast<uint8_t>(c));
    vga.SetTextByte(offset + 1, attribute);
    offset += 2;
  }
}

void ClearTextScreen(Run& run) { run.machine.vga().FillText(0, 8000, 0); }

void WaitRetrace(Run& run) {
  run.machine.Idle();
  run.machine.display().WaitRetrace();
}

void WaitNextFrame(Run& run) {
  run.machine.Idle();
  run.machine.display().WaitFrame();
}

void ShowBeforeChange(Run& run) {
  run.machine.Idle();
  run.machine.display().ShowBeforeChange();
}

void EnableBlink(Run& run) { run.machine.bios().SelectBlink(true); }

void HideCursor(Run& run) { run.machine.bios().SetCursorShape(0x26, 0x07); }

void ShowCursor(Run& run) { run.machine.bios().SetCursorShape(0x05, 0x06); }

uint8_t GetVideoMode(Run& run) { return run.machine.bios().GetVideoMode(); }

void SetVideoMode(Run& run, uint8_t mode) { run.machine.bios().SetVideoMode(mode); }

}  // namespace vorlane
