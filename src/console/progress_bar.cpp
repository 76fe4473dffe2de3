#include "console/progress_bar.h"

#include "console/screen.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint8_t kScanLines = 16;

// Character code k gets the glyph of a cell filled k eighths from the left.
void LoadPartialGlyph(Run& run, uint8_t eighths) {
  std::array<uint8_t, kScanLines> glyph;
  glyph.fill(PartialGlyphMasks[eighths]);
  run.machine.bios().LoadUserGlyphs(glyph, 1, eighths, kScanLines, 0);
}

}  // namespace

bool ProgressBar(Run& run, uint16_t value, uint16_t total, uint16_t width, std::string& bar) {
  // width * 8 is a 16-bit number, the product 32 bits, the quotient 16 bits.
  const auto steps = static_cast<uint16_t>(width * 8u);
  const auto units = static_cast<uint16_t>(static_cast<uint32_t>(value) * steps / total);
  if (units == run.state.LastUnits) return false;
  run.state.LastUnits = units;
  const auto part = static_cast<uint8_t>(units % 8);
  bar.assign(units / 8, static_cast<char>(kFullBlock));
  if (part != 0) {
    bar += static_cast<char>(part);
    LoadPartialGlyph(run, part);
  }
  return true;
}

void WriteAtInRetrace(Run& run, uint8_t column, uint8_t row, uint16_t attribute, std::string_view text) {
  if ((run.machine.vga().In(kInputStatusPort) & kVerticalRetrace) == 0) return;
  WriteAt(run, column, row, attribute, text);
}

}  // namespace vorlane
