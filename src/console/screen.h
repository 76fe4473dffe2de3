#pragma once
// Writing texts on the screen, cursor shapes, the video mode, clearing the
// text screen, the vertical retrace and blink select.

#include <cstdint>
#include <string_view>

namespace vorlane {

struct Run;

// Through the video BIOS, one character at a time: works in text and graphics
// modes. Each cell is first cleared to the attribute's high byte, then gets the
// character in the low byte XOR the high byte. The cursor stays on the last
// character written; the text does not wrap.
void WriteAt(Run& run, uint8_t column, uint8_t row, uint16_t attribute, std::string_view text);

// Straight into text video memory from (column, row) on, continuing on the next
// row past column 79. The cursor does not move.
void PokeText(Run& run, uint8_t column, uint8_t row, std::string_view text, uint8_t attribute);

// Zeroes the first 8000 bytes of text video memory.
void ClearTextScreen(Run& run);

// The work loops' retrace: the screen's changes go out when a frame is due,
// and nothing waits (a display has no beam to wait for, and the work is not
// held up for frames).
void WaitRetrace(Run& run);
// The fades' retrace: waits for the next frame boundary of the VGA's 70 Hz
// (with a display; no time at all without one), so that a fade lasts as long
// as on the PC.
void WaitNextFrame(Run& run);
// What the screen shows now is seen for a frame at least before what comes
// next changes it (a window closing): with a display, it is shown when it
// has not been yet, waiting up to a frame period outside any work loop.
void ShowBeforeChange(Run& run);
void EnableBlink(Run& run);
void HideCursor(Run& run);
void ShowCursor(Run& run);
uint8_t GetVideoMode(Run& run);
void SetVideoMode(Run& run, uint8_t mode);

}  // namespace vorlane
