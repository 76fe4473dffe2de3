#include <gtest/gtest.h>

#include "platform/display.h"
#include "support/pseudo_terminal.h"
#include "support/scoped_env.h"

namespace vorlane {
namespace {

using testing::ScopedEnv;

TEST(WindowDisplayChoice, IsMadeOnlyWhenAskedForNeverOverATerminal) {
  ScopedEnv term("TERM", "xterm-256color");
  ScopedEnv desktop("DISPLAY", ":0");
  testing::PseudoTerminal pty;
  const std::pair<std::optional<std::string>, DisplayKind> cases[] = {
      {std::nullopt, DisplayKind::Terminal}, {"window", DisplayKind::Window},
      {"terminal", DisplayKind::Terminal},   {"Window", DisplayKind::Terminal},  // the names are lower case
      {"", DisplayKind::Terminal},
  };
  for (const auto& [forced, kind] : cases) {
    ScopedEnv chosen("VORLANE_DISPLAY", forced);
    EXPECT_EQ(ChooseDisplayKind(pty.fd()), kind) << forced.value_or("(unset)");
  }
  ScopedEnv chosen("VORLANE_DISPLAY", "window");
  EXPECT_EQ(ChooseDisplayKind(-1), DisplayKind::Window) << "asked for, also without a terminal";
}

}  // namespace
}  // namespace vorlane
