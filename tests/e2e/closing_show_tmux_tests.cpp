// The closing show on a real terminal (a tmux pane), cut short: a key two
// seconds into it (the announcement has just come) skips to its last
// screen at once, exit code 0, the terminal's modes as before; Ctrl-C at the
// same moment ends the run by its break, 255, with the shell's prompt below
// the screen, never inside it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

using testing::RowHolding;
using testing::ShellQuoted;
using testing::TempDir;
using testing::TmuxInstalled;
using testing::TmuxPane;
using testing::WaitUntil;

constexpr int kPaneRows = 30;

class ClosingShowInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir_.Path("bbs"),
                          std::filesystem::copy_options::recursive);
    const std::string out = dir_.MakeDir("out");
    script_ = dir_.WriteFile(
        "run.sh", "stty -a > " + ShellQuoted(out + "/stty-before") + "\ntrap : INT\n" +
                      "VORLANE_DISPLAY=terminal VORLANE_LOG_DIR=" + ShellQuoted(dir_.Path("logs")) +
                      " VORLANE_DRIVE_C=" + ShellQuoted(dir_.Path("bbs/c")) +
                      " VORLANE_DRIVE_D=" + ShellQuoted(dir_.Path("bbs/d")) + " FBB='C:\\FBB' " +
                      ShellQuoted(VORLANE_BINARY) + "\n" + "echo $? > " + ShellQuoted(out + "/code.tmp") +
                      "\nstty -a > " + ShellQuoted(out + "/stty-after") + "\nmv " + ShellQuoted(out + "/code.tmp") +
                      " " + ShellQuoted(out + "/code") + "\nprintf 'PROMPT$ '\nexec sleep 600\n");
  }

  // Waits for the announcement: the show's first two seconds are over.
  void WaitForTheAnnouncement(const TmuxPane& pane) {
    ASSERT_TRUE(WaitUntil([&] { return RowHolding(pane.Screen(), "Some ZEB info!") >= 0; }, 60))
        << "the show never began";
  }

  // How long after now the run's exit code is there; -1 ms when it never comes.
  std::chrono::milliseconds TimeToTheEnd(std::chrono::steady_clock::time_point since) {
    if (!WaitUntil([&] { return dir_.Exists("out/code"); }, testing::kPatience)) return std::chrono::milliseconds(-1);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
  }

  std::string Modes(const std::string& file) const {
    const std::string all = dir_.ReadFile(file);
    return all.substr(std::min(all.size(), all.find('\n') + 1));
  }

  TempDir dir_;
  std::string script_;
};

TEST_F(ClosingShowInTmux, AKeyTwoSecondsInSkipsToTheLogoWithinHalfASecond) {
  TmuxPane pane(dir_.path(), "bash " + ShellQuoted(script_), 80, kPaneRows);
  WaitForTheAnnouncement(pane);
  const auto pressed = std::chrono::steady_clock::now();
  pane.SendKeys("x");
  const auto took = TimeToTheEnd(pressed);
  ASSERT_GE(took.count(), 0) << "the run never ended";
  EXPECT_LT(took.count(), 500) << "the show is skipped at once";
  std::printf("Key to the end of the run: %lld ms\n", static_cast<long long>(took.count()));
  EXPECT_EQ(dir_.ReadFile("out/code"), "0\n");
  EXPECT_EQ(Modes("out/stty-after"), Modes("out/stty-before")) << "terminal modes restored";

  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("PROMPT$") >= 0; }));
  const auto screen = pane.Screen();
  const int logo = RowHolding(screen, "Vorlane 2.0 for FBB version 7.00x (DOS)");
  EXPECT_EQ(logo, 10) << "the logo, as a normal end leaves it";
  EXPECT_EQ(RowHolding(screen, "Some ZEB info!"), -1);
  EXPECT_EQ(RowHolding(screen, "Main Programming:"), -1) << "no credits: they were skipped";
  const int list = RowHolding(screen, "vorlane: file list written to C:\\YAPP\\ALLFILES.TXT (");
  EXPECT_EQ(list, 22) << "where the list is, where the prompt would have come";
  EXPECT_GT(pane.RowOf("PROMPT$"), list);
  EXPECT_TRUE(WaitUntil([&] { return pane.Show("#{cursor_flag}") == "1"; })) << "cursor visible";
  EXPECT_TRUE(dir_.Exists("bbs/c/YAPP/ALLFILES.TXT"));
}

TEST_F(ClosingShowInTmux, CtrlCTwoSecondsInEndsWith255AndThePromptBelowTheScreen) {
  TmuxPane pane(dir_.path(), "bash " + ShellQuoted(script_), 80, kPaneRows);
  WaitForTheAnnouncement(pane);
  pane.SendKeys("C-c");
  ASSERT_GE(TimeToTheEnd(std::chrono::steady_clock::now()).count(), 0) << "the run never ended";
  EXPECT_EQ(dir_.ReadFile("out/code"), "255\n");
  EXPECT_EQ(Modes("out/stty-after"), Modes("out/stty-before")) << "terminal modes restored";
  ASSERT_TRUE(WaitUntil([&] { return pane.RowOf("PROMPT$") >= 0; }));
  const auto screen = pane.Screen();
  EXPECT_EQ(RowHolding(screen, "Some ZEB info!"), 11) << "the last screen stands";
  EXPECT_EQ(pane.RowOf("PROMPT$"), 25) << "the line below the screen's 25 rows";
  EXPECT_EQ(RowHolding(screen, "vorlane: file list written"), -1) << "a break says nothing more";
  EXPECT_TRUE(WaitUntil([&] { return pane.Show("#{cursor_flag}") == "1"; })) << "cursor visible";
}

}  // namespace
}  // namespace vorlane
