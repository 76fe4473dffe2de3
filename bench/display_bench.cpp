// The terminal display's cost per frame: a palette fade step changes the
// colour of every cell (a full frame), a counter changes a few cells.

#include <benchmark/benchmark.h>

#include "platform/video/bios.h"
#include "platform/terminal/display_terminal.h"
#include "platform/video/vga.h"

namespace vorlane {
namespace {

struct Screen {
  Screen() : bios(vga, BiosFont()) {
    bios.SetVideoMode(3);
    for (size_t i = 0; i < 4000; i += 2) {
      vga.SetTextByte(i, static_cast<uint8_t>(i % 80 < 40 ? 0xE2 : 'A' + i % 26));
      vga.SetTextByte(i + 1, static_cast<uint8_t>(0x19 + (i / 160) % 3));
    }
    TerminalDisplayOptions options;
    options.sink = [this](std::string_view bytes) { written += bytes.size(); };
    options.true_colour = true;
    options.now_ms = [this] { return now; };
    options.sleep_ms = [](unsigned) {};
    display = std::make_unique<TerminalDisplay>(vga, bios, std::move(options));
    vga.SetListener(display.get());
    vga.SetCursorShape(0x26, 7);  // takes the terminal over
  }
  ~Screen() { vga.SetListener(nullptr); }

  VideoHardware vga;
  VideoBios bios;
  std::unique_ptr<TerminalDisplay> display;
  uint64_t now = 1000;
  size_t written = 0;
};

void BM_FadeStepFrame(benchmark::State& state) {
  Screen screen;
  int level = 0;
  for (auto _ : state) {
    level = (level + 1) % 64;
    screen.vga.Out(0x3C8, 0);
    for (int i = 0; i < 768; ++i) screen.vga.Out(0x3C9, static_cast<uint8_t>(level));
    screen.now += 20;  // a frame is due at each retrace
    screen.display->WaitRetrace();
  }
  state.counters["bytes/frame"] = static_cast<double>(screen.written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FadeStepFrame);

void BM_CounterFrame(benchmark::State& state) {
  Screen screen;
  unsigned counter = 0;
  for (auto _ : state) {
    const std::string digits = std::to_string(++counter);
    for (size_t i = 0; i < digits.size(); ++i) screen.vga.SetTextByte(4 * 160 + 34 + 2 * i, digits[i]);
    screen.now += 20;  // a frame is due at each retrace
    screen.display->WaitRetrace();
  }
  state.counters["bytes/frame"] = static_cast<double>(screen.written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CounterFrame);

}  // namespace
}  // namespace vorlane
