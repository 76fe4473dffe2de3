#pragma once
// Framed windows with a shadow, on a stack that saves what each window covers
// in one 64 KB store of 16 slots and restores it when the window closes.

#include <cstdint>
#include <string_view>

namespace vorlane {

struct Run;

inline constexpr int kWindowSlots = 16;
inline constexpr int kWindowSlotBytes = 4096;
inline constexpr int kWindowSlotCells = (kWindowSlotBytes - 8) / 2;
inline constexpr uint8_t kShadowAttribute = 0x08;

// Obtains the window store from DOS; when DOS refuses, the program stops at
// once with exit code 0 (no message, no exit handler).
void AllocWindowStore(Run& run);

// Window coordinates (column 1 to 80, row 1 to 25): (x1, y1) is the frame's
// top-left corner, (x2, y2) its bottom-right one. Style 0 to 4. With 16
// windows saved, nothing happens.
void OpenWindow(Run& run, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t style, uint8_t attribute,
                std::string_view title);

// Restores the area of the most recently opened window; nothing when none is open.
void CloseWindow(Run& run);

}  // namespace vorlane
