/*
 * Reduces 24-bit colours to the palettes that terminals offer: the 256-colour xterm set, made of a
 * 6x6x6 cube and a grey ramp, and the 16 ANSI colours. Nearness is squared distance in RGB, and
 * each search keeps its earlier candidate on a tie. The 256-colour search measures its candidates
 * through the same function that turns an index back into a colour, so the two directions agree.
 */
#include "platform/terminal/terminal_colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vorlane {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The levels are unevenly spaced, so they are compared one by one. A value halfway between two
// takes the lower: 115 gives step 1 (95), not step 2 (135).
int NearestCubeStep(int value) {
  int best = 0;
  for (int step = 1; step < 6; ++step) {
    if (std::abs(kCubeLevels[step] - value) < std::abs(kCubeLevels[best] - value)) best = step;
  }
  return best;
}

// The PC's 16 colours in ANSI order: black, red, green, brown, blue,
// magenta, cyan, light grey, then their bright forms.
constexpr std::array<Rgb, 16> kAnsi16 = {{{0, 0, 0},
                                          {170, 0, 0},
                                          {0, 170, 0},
                                          {170, 85, 0},
                                          {0, 0, 170},
                                          {170, 0, 170},
                                          {0, 170, 170},
                                          {170, 170, 170},
                                          {85, 85, 85},
                                          {255, 85, 85},
                                          {85, 255, 85},
                                          {255, 255, 85},
                                          {85, 85, 255},
                                          {255, 85, 255},
                                          {85, 255, 255},
                                          {255, 255, 255}}};

// The square root is left out because distances are only compared; the largest, 195075, fits an
// int.
int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

Rgb Xterm256Colour(uint8_t index) {
  if (index >= 232) {
    // The ramp runs from 8 at index 232 to 238 at index 255.
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return Rgb{grey, grey, grey};
  }
  // Index 196 gives 180, which splits into steps 5, 0 and 0: pure red.
  const int cube = std::max(index - 16, 0);  // the first 16 are the theme's own; shown as black
  return Rgb{static_cast<uint8_t>(kCubeLevels[(cube / 36) % 6]), static_cast<uint8_t>(kCubeLevels[(cube / 6) % 6]),
             static_cast<uint8_t>(kCubeLevels[cube % 6])};
}

uint8_t NearestXterm256(Rgb rgb) {
  // The cube is searched channel by channel, which finds its nearest entry;
  // the grey ramp competes with it.
  const int cube_index =
      16 + 36 * NearestCubeStep(rgb.red) + 6 * NearestCubeStep(rgb.green) + NearestCubeStep(rgb.blue);
  const int mean = (rgb.red + rgb.green + rgb.blue) / 3;
  // Rounds to the nearest ramp step: a mean of 100 gives step 9, which is grey 98. A mean of 255
  // would give 25, hence the upper limit.
  int grey_step = (mean - 8 + 5) / 10;
  if (grey_step < 0) grey_step = 0;
  if (grey_step > 23) grey_step = 23;
  int best = cube_index;
  int best_distance = Distance(rgb, Xterm256Colour(static_cast<uint8_t>(cube_index)));
  // The neighbouring steps are tried too, within the ramp's ends. For grey 100 the cube offers 95
  // at distance 75 and the ramp 98 at distance 12, so index 241 wins.
  for (int step = std::max(grey_step - 1, 0); step <= std::min(grey_step + 1, 23); ++step) {
    const int distance = Distance(rgb, Xterm256Colour(static_cast<uint8_t>(232 + step)));
    if (distance < best_distance) {
      best_distance = distance;
      best = 232 + step;
    }
  }
  return static_cast<uint8_t>(best);
}

// The result is in ANSI order, where red is 1 and blue is 4.
uint8_t NearestAnsi16(Rgb rgb) {
  int best = 0;
  for (int index = 1; index < 16; ++index) {
    if (Distance(rgb, kAnsi16[index]) < Distance(rgb, kAnsi16[best])) best = index;
  }
  return static_cast<uint8_t>(best);
}

// The weights add up to 1000, so the result stays within 0 to 255; pure green gives 149.
int Luminance(Rgb rgb) { return (299 * rgb.red + 587 * rgb.green + 114 * rgb.blue) / 1000; }

}  // namespace vorlane
