// The terminal display's cost: bytes sent for a whole short run, for a fade in
// 256 colours and for a counter tick, and the time of mode 12h frames.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "driver/driver.h"
#include "platform/machine.h"
#include "platform/terminal/display_terminal.h"
#include "platform/video/bios.h"
#include "platform/video/vga.h"

namespace vorlane {
namespace {

struct Screen {
  explicit Screen(bool true_colour = true) : bios(vga, BiosFont()) {
    bios.SetVideoMode(3);
    for (size_t i = 0; i < 4000; i += 2) {
      vga.SetTextByte(i, static_cast<uint8_t>(i % 80 < 40 ? 0xE2 : 'A' + i % 26));
      vga.SetTextByte(i + 1, static_cast<uint8_t>(0x19 + (i / 160) % 3));
    }
    TerminalDisplayOptions options;
    options.sink = [this](std::string_view bytes) {
      written += bytes.size();
      return bytes.size();
    };
    options.profile.colours = true_colour ? ColourDepth::TrueColour : ColourDepth::Xterm256;
    options.now_ms = [this] { return now; };
    options.sleep_ms = [](unsigned) {};
    display = std::make_unique<TerminalDisplay>(vga, bios, std::move(options));
    vga.SetListener(display.get());
    vga.SetCursorShape(0x26, 7);  // takes the terminal over
  }
  ~Screen() { vga.SetListener(nullptr); }

  // What a frame due at the next retrace sends.
  void NextFrame() {
    now += 20;
    display->WaitRetrace();
  }

  VideoHardware vga;
  VideoBios bios;
  std::unique_ptr<TerminalDisplay> display;
  uint64_t now = 1000;
  size_t written = 0;
};

// The DAC scaled to a level of 0 to 63, as a palette fade writes it.
void SetPaletteLevel(VideoHardware& vga, const std::array<DacColour, 256>& saved, int level) {
  vga.Out(0x3C8, 0);
  for (const DacColour& colour : saved) {
    for (uint8_t value : {colour.red, colour.green, colour.blue})
      vga.Out(0x3C9, static_cast<uint8_t>(value * level / 63));
  }
}

void BM_FadeStepFrame(benchmark::State& state) {
  Screen screen;
  int level = 0;
  for (auto _ : state) {
    level = (level + 1) % 64;
    screen.vga.Out(0x3C8, 0);
    for (int i = 0; i < 768; ++i) screen.vga.Out(0x3C9, static_cast<uint8_t>(level));
    screen.NextFrame();
  }
  state.counters["bytes/frame"] = static_cast<double>(screen.written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FadeStepFrame);

// Light grey text over the whole screen faded from level 62 down to 21 in 256
// colours, one frame per step.
void BM_GreyTextFade256(benchmark::State& state) {
  Screen screen(false);
  for (size_t i = 0; i < 4000; i += 2) {
    screen.vga.SetTextByte(i, static_cast<uint8_t>('a' + i % 26));
    screen.vga.SetTextByte(i + 1, 0x07);
  }
  std::array<DacColour, 256> saved;
  for (int i = 0; i < 256; ++i) saved[i] = screen.vga.Dac(i);
  screen.NextFrame();
  size_t fade_bytes = 0;
  for (auto _ : state) {
    const size_t before = screen.written;
    for (int level = 62; level >= 21; --level) {
      SetPaletteLevel(screen.vga, saved, level);
      screen.NextFrame();
    }
    fade_bytes += screen.written - before;
    state.PauseTiming();
    SetPaletteLevel(screen.vga, saved, 63);
    screen.NextFrame();
    state.ResumeTiming();
  }
  state.counters["bytes/fade"] = static_cast<double>(fade_bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GreyTextFade256);

void BM_CounterFrame(benchmark::State& state) {
  Screen screen;
  unsigned counter = 0;
  size_t tick_bytes = 0;
  for (auto _ : state) {
    const std::string digits = std::to_string(++counter);
    const size_t before = screen.written;
    for (size_t i = 0; i < digits.size(); ++i) screen.vga.SetTextByte(4 * 160 + 34 + 2 * i, digits[i]);
    screen.NextFrame();
    tick_bytes += screen.written - before;
  }
  state.counters["bytes/frame"] = static_cast<double>(tick_bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CounterFrame);

// Mode 12h with a picture of random pixels: nearly every cell a half block.
struct BusyPicture {
  BusyPicture() {
    screen.bios.SetVideoMode(0x12);
    std::mt19937 random(12);
    for (size_t offset = 0; offset < 80 * 480; ++offset) {
      for (int plane = 0; plane < 4; ++plane) screen.vga.SetPlaneByte(plane, offset, static_cast<uint8_t>(random()));
    }
    screen.NextFrame();
  }
  Screen screen;
};

void BM_BusyGraphicsFrame(benchmark::State& state) {
  BusyPicture picture;
  uint8_t flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++flip;
    for (size_t offset = 0; offset < 80 * 480; ++offset)
      picture.screen.vga.SetPlaneByte(0, offset, picture.screen.vga.PlaneByte(0, offset) ^ flip);
    state.ResumeTiming();
    picture.screen.NextFrame();
  }
}
BENCHMARK(BM_BusyGraphicsFrame)->Unit(benchmark::kMillisecond);

void BM_OneCellGraphicsFrame(benchmark::State& state) {
  BusyPicture picture;
  const size_t offset = static_cast<size_t>(12 * 16 + 5) * 80 + 40;
  for (auto _ : state) {
    picture.screen.vga.SetPlaneByte(1, offset, picture.screen.vga.PlaneByte(1, offset) ^ 0x18);
    picture.screen.NextFrame();
  }
}
BENCHMARK(BM_OneCellGraphicsFrame)->Unit(benchmark::kMicrosecond);

// The program's INIT.SRV stop on a terminal display: VORLANE.CFG is there,
// INIT.SRV is not, a key is pressed at the prompt.
void BM_InitSrvRunBytes(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorlane-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "VORLANE.CFG") << "C:\\FILES.LST\r\nC:\\FOOTER.TXT\r\nNo description yet\r\nY\r\n";
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  unsetenv("FBB");
  // The terminal an ordinary desktop session has.
  setenv("TERM", "xterm-256color", 1);
  unsetenv("COLORTERM");
  unsetenv("NO_COLOR");
  size_t run_bytes = 0;
  for (auto _ : state) {
    int keys[2];
    if (pipe(keys) != 0 || write(keys[1], "x", 1) != 1) state.SkipWithError("no pipe");
    close(keys[1]);
    const int out = memfd_create("bench-out", 0);
    MachineOptions options;
    options.drives.Map('C', dir.string());
    options.display = DisplayKind::Terminal;
    options.program_host_path = (dir / "vorlane").string();
    options.in_fd = keys[0];
    options.out_fd = out;
    options.err_fd = out;
    {
      Machine machine(std::move(options));
      benchmark::DoNotOptimize(RunVorlane(machine));
    }
    run_bytes += static_cast<size_t>(lseek(out, 0, SEEK_END));
    close(out);
    close(keys[0]);
  }
  fs::current_path(home);
  fs::remove_all(dir);
  state.counters["bytes/run"] = static_cast<double>(run_bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InitSrvRunBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
