// Screenshots of the sample run, read back with libpng and held pixel for
// pixel against the reference renderer's picture of the emulated video memory
// at the moment each was taken: with no display (rendered from the model) and
// with the window display under Xvfb (read back from the window itself).

#include "platform/window/screenshots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/display_none.h"
#include "platform/window/open_window.h"
#include "support/png_reading.h"
#include "support/reference_screen.h"
#include "support/sample_run.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "support/x_desktop.h"
#include "support/sanitizer_signals.h"

// The window shown in this program leaves its desktop libraries' blocks to them.
extern "C" const char* __asan_default_options() { return vorlane::testing::kSanitizerLeavesDesktopLeaks; }

namespace vorlane {
namespace {

using testing::DecodePng;
using testing::ReferenceScreenOf;
using testing::SamplePlace;
using testing::ScopedEnv;
using testing::TempDir;
using testing::TestMachine;
using testing::XvfbServer;

struct Stage {
  std::string file;
  uint8_t mode = 0;
  // Empty when the file shows exactly what the reference makes of the model.
  std::string difference;
};

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string Compare(const std::string& path, const VideoHardware& vga) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const auto png = DecodePng(bytes.str());
  if (!png) return "not a PNG file libpng reads";
  const auto reference = ReferenceScreenOf(vga);
  if (png->width != reference.width || png->height != reference.height) {
    return "size " + std::to_string(png->width) + "x" + std::to_string(png->height);
  }
  int differences = 0;
  std::ostringstream first;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const uint32_t expected = reference.At(vga, x, y), got = png->At(x, y);
      if (expected == got) continue;
      if (differences++ == 0)
        first << std::hex << "at " << std::dec << x << "," << y << std::hex << ": " << got << " instead of "
              << expected;
    }
  }
  if (differences == 0) return {};
  return std::to_string(differences) + " pixels differ, first " + first.str();
}

// The sample installation run in this process as tools/demo.sh runs it, with
// screenshots into the place's folder "shots".
std::vector<Stage> SampleRunStages(DisplayKind display, DisplayKind& display_used, int& exit_code) {
  SamplePlace place;
  place.FreshCopy();
  ScopedEnv fbb("FBB", "C:\\FBB");
  MachineOptions options;
  options.drives.Map('C', place.Host("c"));
  options.drives.Map('D', place.Host("d"));
  options.display = display;
  options.args = {"DEBUG"};
  options.program_host_path = place.dir().Path("vorlane");
  options.screenshot_folder = place.dir().Path("shots");
  TestMachine test_machine(std::move(options));
  Machine& machine = test_machine.machine();
  display_used = machine.display().kind();
  std::vector<Stage> stages;
  machine.screenshots().SetObserver([&](const std::string& path, const VideoHardware& vga) {
    stages.push_back({FileName(path), vga.Mode(), Compare(path, vga)});
  });
  exit_code = RunVorlane(machine);
  return stages;
}

void ExpectEveryStageExact(const std::vector<Stage>& stages) {
  const std::pair<const char*, uint8_t> expected[] = {
      {"1-main-screen.png", 3}, {"2-final-window.png", 3}, {"3-announcement.png", 3},
      {"4-credits.png", 0x12},  {"5-logo.png", 3},
  };
  ASSERT_EQ(stages.size(), std::size(expected));
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(stages[i].file, expected[i].first);
    EXPECT_EQ(stages[i].mode, expected[i].second) << stages[i].file;
    EXPECT_EQ(stages[i].difference, "") << stages[i].file;
  }
}

TEST(Screenshots, WithNoDisplayEveryStageIsTheVideoMemoryPixelForPixel) {
  DisplayKind used = DisplayKind::Terminal;
  int code = -1;
  const std::vector<Stage> stages = SampleRunStages(DisplayKind::None, used, code);
  EXPECT_EQ(used, DisplayKind::None);
  EXPECT_EQ(code, 0);
  ExpectEveryStageExact(stages);
}

TEST(Screenshots, TheWindowShowsEveryStageAsTheVideoMemoryHoldsItPixelForPixel) {
  if (!WindowDisplayBuilt()) GTEST_SKIP() << "this build has no window display (built without SDL2)";
  XvfbServer server;
  if (!server.running()) GTEST_SKIP() << server.why_not();
  ScopedEnv display("DISPLAY", server.display());
  ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv no_driver("SDL_VIDEODRIVER", std::nullopt);
  DisplayKind used = DisplayKind::None;
  int code = -1;
  const std::vector<Stage> stages = SampleRunStages(DisplayKind::Window, used, code);
  ASSERT_EQ(used, DisplayKind::Window) << "the window opened on the test's X server";
  EXPECT_EQ(code, 0);
  ExpectEveryStageExact(stages);
}

// A file that cannot be written is a warning the display writes as its host
// line: at once with no display, below the last screen on a terminal, never
// into a screen that stands.
TEST(Screenshots, AFileThatCannotBeWrittenIsAHostLineOfTheDisplay) {
  struct HostLines final : NoneDisplay {
    using NoneDisplay::NoneDisplay;
    void HostLine(HostStream stream, std::string_view utf8) override { lines.emplace_back(stream, utf8); }
    std::vector<std::pair<HostStream, std::string>> lines;
  };
  TempDir dir;
  const std::string file = dir.WriteFile("a-file", "not a folder");
  VideoHardware vga;
  HostLines display(vga, -1, -1, -1);
  Screenshots shots(file);
  shots.Take("main-screen", vga, display);
  ASSERT_EQ(display.lines.size(), 1u);
  EXPECT_EQ(display.lines[0].first, HostStream::Err);
  EXPECT_EQ(display.lines[0].second, "vorlane: screenshot " + file + "/1-main-screen.png not written: Not a directory");
}

}  // namespace
}  // namespace vorlane
