// The machine's idle call: what every DOS and console call makes first.

#include "platform/machine.h"

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/exit.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestMachine;

MachineOptions TerminalOnDriveC(const TempDir& dir) {
  MachineOptions options;
  options.display = DisplayKind::Terminal;
  options.drives.Map('C', dir.path());
  return options;
}

TEST(MachineIdleTest, ADosCallGivesTheDisplayItsTurn) {
  TempDir dir;
  TestMachine test(TerminalOnDriveC(dir));
  Machine& machine = test.machine();
  machine.bios().SetCursorPosition(0, 0, 0);
  machine.bios().WriteCharAttr('Q', 0x1E, 1);
  EXPECT_EQ(test.Output(), "") << "a change only marks the screen";

  // The program works without touching the screen: a DOS call is its
  // pause for breath, and the frame comes there.
  uint8_t attributes = 0;
  EXPECT_EQ(machine.dos().GetAttributes("C:\\", attributes), DosError::None);
  EXPECT_NE(test.Output().find('Q'), std::string::npos);
}

TEST(MachineIdleTest, ABreakEndsTheRunBeforeTheCallDoesAnything) {
  TempDir dir;
  TestMachine test(TerminalOnDriveC(dir));
  RequestBreak();
  int handle = -1;
  try {
    (void)test.machine().dos().Create("C:\\MADE.TXT", handle);
    ADD_FAILURE() << "the call went on after a break";
  } catch (const RunExit& exit) {
    EXPECT_EQ(exit.code, kBreakExitCode);
  }
  ClearBreak();
  EXPECT_FALSE(dir.Exists("MADE.TXT"));
}

}  // namespace
}  // namespace vorlane
