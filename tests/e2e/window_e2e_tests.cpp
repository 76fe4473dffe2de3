// The window display of the real binary on an X server of the test's own
// (Xvfb), started from a real terminal (a tmux pane): keys typed into the
// window answer the program's key wait, Ctrl-C and Ctrl-Break there and
// closing the window are a Ctrl-Break, and the terminal is left as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/terminal_run_test.h"
#include "platform/window/open_window.h"
#include "support/sanitizer_signals.h"
#include "support/installation.h"
#include "support/sample_run.h"
#include "support/x_desktop.h"

namespace vorlane {
namespace {

using testing::TmuxPane;
using testing::WaitUntil;
using testing::XvfbServer;

constexpr char kTitle[] = "Vorlane";
constexpr char kTitleAtKeyWait[] = "Vorlane - press a key";

class WindowEndToEnd : public testing::TerminalRunTest {
 protected:
  void SetUp() override {
    TerminalRunTest::SetUp();
    if (IsSkipped()) return;
    if (!WindowDisplayBuilt()) GTEST_SKIP() << "this build has no window display (built without SDL2)";
    if (!testing::XdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed (tools/install-deps.sh test)";
    server_ = std::make_unique<XvfbServer>();
    if (!server_->running()) GTEST_SKIP() << server_->why_not();
  }

  std::string WindowProgram() const {
    return Program(std::string("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=") +
                   testing::kSanitizerLeavesDesktopLeaks + " VORLANE_DISPLAY=window DISPLAY=" + server_->display());
  }
  // The run that stops at the INIT.SRV key prompt, with its window waiting
  // for a key.
  std::optional<testing::XWindowId> StartAtTheKeyWait(std::unique_ptr<TmuxPane>& pane) {
    pane = std::make_unique<TmuxPane>(Bbs(), PaneCommand(Script(WindowProgram() + "; code=$?")));
    auto window = testing::WaitForWindowTitled(server_->display(), kTitleAtKeyWait);
    EXPECT_TRUE(window) << "the window never waited for a key";
    EXPECT_FALSE(dir_.Exists("out/code")) << "the run waits";
    return window;
  }
  void ExpectTheWindowGone() const {
    EXPECT_TRUE(testing::WindowGone(server_->display(), kTitle));
    EXPECT_TRUE(testing::WindowGone(server_->display(), kTitleAtKeyWait));
  }

  std::unique_ptr<XvfbServer> server_;
};

TEST_F(WindowEndToEnd, AKeyTypedIntoTheWindowEndsTheKeyWait) {
  std::unique_ptr<TmuxPane> pane;
  const auto window = StartAtTheKeyWait(pane);
  ASSERT_TRUE(window);
  ASSERT_TRUE(testing::TypeInto(server_->display(), *window, "space"));
  EXPECT_EQ(WaitForExitCode(), 1);
  // The report is a console line: the terminal the program was started from
  // has it.
  EXPECT_GE(pane->RowOf("Run-Time Error 1: Invalid function number."), 0);
  ExpectTheTerminalUsableAgain(*pane);
  ExpectTheWindowGone();
}

TEST_F(WindowEndToEnd, CtrlCOrCtrlBreakInTheWindowIsABreak) {
  for (const std::string keys : {"ctrl+c", "ctrl+Pause"}) {
    std::remove(dir_.Path("out/code").c_str());
    std::unique_ptr<TmuxPane> pane;
    const auto window = StartAtTheKeyWait(pane);
    ASSERT_TRUE(window) << keys;
    ASSERT_TRUE(testing::TypeInto(server_->display(), *window, keys)) << keys;
    EXPECT_EQ(WaitForExitCode(), 255) << keys;
    ExpectTheTerminalUsableAgain(*pane);
    ExpectTheWindowGone();
  }
}

TEST_F(WindowEndToEnd, ClosingTheWindowAtTheKeyWaitIsABreakAndLeavesTheTerminalAsItWas) {
  std::unique_ptr<TmuxPane> pane;
  const auto window = StartAtTheKeyWait(pane);
  ASSERT_TRUE(window);
  ASSERT_TRUE(testing::AskToClose(server_->display(), *window));
  EXPECT_EQ(WaitForExitCode(), 255);
  for (const auto& line : pane->Screen())
    EXPECT_EQ(line.find("Run-Time Error"), std::string::npos) << "255 has no text";
  ExpectTheTerminalUsableAgain(*pane);
  ExpectTheWindowGone();
}

TEST_F(WindowEndToEnd, ClosingTheWindowWhileTheRunWorksIsABreak) {
  // The sample installation: its closing show alone lasts some 15 s.
  testing::SamplePlace place;
  place.FreshCopy();
  TmuxPane pane(Bbs(), PaneCommand(Script(std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=") +
                                          testing::kSanitizerLeavesDesktopLeaks + " VORLANE_DISPLAY=window DISPLAY=" +
                                          server_->display() + " " + place.ShellCommand("") + "; code=$?")));
  const auto window = testing::WaitForWindowTitled(server_->display(), kTitle);
  ASSERT_TRUE(window);
  ASSERT_TRUE(testing::AskToClose(server_->display(), *window));
  EXPECT_EQ(WaitForExitCode(), 255);
  ExpectTheTerminalUsableAgain(pane);
  ExpectTheWindowGone();
}

// The closing show in the window is skipped by a key as on a terminal: the
// logo at once, exit code 0, the credits never shown. The screenshots say
// which stages the run came to; the key comes at the announcement, which
// stands four seconds before the credits follow.
TEST_F(WindowEndToEnd, AKeyTypedIntoTheWindowDuringTheClosingShowSkipsToTheLogo) {
  testing::SamplePlace place;
  place.FreshCopy();
  const std::string shots = dir_.Path("shots");
  TmuxPane pane(Bbs(), PaneCommand(Script(std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=") +
                                          testing::kSanitizerLeavesDesktopLeaks +
                                          " VORLANE_DISPLAY=window VORLANE_SCREENSHOTS=" + testing::Quoted(shots) +
                                          " DISPLAY=" + server_->display() + " " + place.ShellCommand("") + " 2>" +
                                          testing::Quoted(dir_.Path("out/err")) + "; code=$?")));
  const auto window = testing::WaitForWindowTitled(server_->display(), kTitle);
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitUntil([&] { return dir_.Exists("shots/3-announcement.png"); }, 60)) << "the show never began";
  ASSERT_TRUE(testing::TypeInto(server_->display(), *window, "space"));
  EXPECT_EQ(WaitForExitCode(), 0);
  // Numbered in the order taken: the logo comes fourth, the credits never.
  EXPECT_TRUE(dir_.Exists("shots/4-logo.png")) << "the show's last screen";
  EXPECT_FALSE(dir_.Exists("shots/4-credits.png")) << "the credits were skipped";
  EXPECT_FALSE(dir_.Exists("shots/5-logo.png"));
  EXPECT_EQ(dir_.ReadFile("out/err"), "") << "a run that went well says nothing on standard error";
  ExpectTheTerminalUsableAgain(pane);
  ExpectTheWindowGone();
}

// Asked for where no window can be had, the window display says why, and the
// run does its work without a display.
TEST(WindowDisplayUnavailable, IsSaidOnStandardErrorAndTheRunGoesOnWithoutADisplay) {
  testing::SamplePlace place;
  place.FreshCopy();
  const auto result = place.Run("", {{"VORLANE_DISPLAY", "window"}});  // no DISPLAY: no desktop
  EXPECT_EQ(result.exit_code, 0);
  const std::string why =
      WindowDisplayBuilt() ? "no window could be opened: there is no desktop (DISPLAY and WAYLAND_DISPLAY are not set)"
                           : "the window display is not available in this build (it was built without SDL2)";
  EXPECT_EQ(result.err, "vorlane: VORLANE_DISPLAY=window: " + why + "; running without a display\n");
  EXPECT_TRUE(place.Read("c/YAPP/ALLFILES.TXT").has_value());
}

}  // namespace
}  // namespace vorlane
