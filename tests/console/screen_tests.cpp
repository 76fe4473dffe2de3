#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/text_services.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::TempDir;
using testing::TestRun;

TEST(TextServicesTest, UpCaseTextChangesOnlyAsciiLetters) {
  std::string text = "abc xyz 09 -/Debug \x82\x81\xE1{}";
  UpCaseText(text);
  EXPECT_EQ(text, "ABC XYZ 09 -/DEBUG \x82\x81\xE1{}");
}

TEST(TextServicesTest, PathExistsForFilesAndDirectoriesOnly) {
  TempDir dir;
  dir.WriteFile("FBB/INIT.SRV", "x");
  MachineOptions options;
  options.drives.Map('C', dir.path());
  TestRun t(std::move(options));
  EXPECT_TRUE(PathExists(t.run, "C:\\FBB\\INIT.SRV"));
  EXPECT_TRUE(PathExists(t.run, "c:\\fbb\\init.srv"));
  EXPECT_TRUE(PathExists(t.run, "C:\\FBB"));
  EXPECT_FALSE(PathExists(t.run, dir.Path("FBB"))) << "a host path is no DOS path";
  EXPECT_FALSE(PathExists(t.run, "C:\\FBB\\MISSING.TXT"));
  EXPECT_FALSE(PathExists(t.run, "Q:\\FBB"));
}

TEST(ScreenTest, WriteAtClearsEachCellThenWritesLowXorHigh) {
  TestRun t;
  vorlane::Run& run = t.run;
  WriteAt(run, 10, 4, 0x1F, "Hi");
  EXPECT_EQ(run.machine.vga().TextByte(4 * 160 + 20), 'H');
  EXPECT_EQ(run.machine.vga().TextByte(4 * 160 + 21), 0x1F);
  EXPECT_EQ(run.machine.vga().TextByte(4 * 160 + 22), 'i');
  EXPECT_EQ(run.machine.vga().CursorColumn(), 11);
  EXPECT_EQ(run.machine.vga().CursorRow(), 4);
  WriteAt(run, 0, 0, 0x2107, "Z");
  EXPECT_EQ(run.machine.vga().TextByte(1), 0x07 ^ 0x21);
  WriteAt(run, 5, 5, 0x07, "");
  EXPECT_EQ(run.machine.vga().CursorRow(), 0);  // an empty text writes nothing
}

TEST(ScreenTest, PokeTextWrapsToTheNextRowAndLeavesTheCursor) {
  TestRun t;
  vorlane::Run& run = t.run;
  PokeText(run, 78, 2, "abc", 0x4E);
  EXPECT_EQ(run.machine.vga().TextByte(2 * 160 + 156), 'a');
  EXPECT_EQ(run.machine.vga().TextByte(2 * 160 + 158), 'b');
  EXPECT_EQ(run.machine.vga().TextByte(3 * 160 + 0), 'c');
  EXPECT_EQ(run.machine.vga().TextByte(3 * 160 + 1), 0x4E);
  EXPECT_EQ(run.machine.vga().CursorRow(), 0);
  EXPECT_EQ(run.machine.vga().CursorColumn(), 0);
}

TEST(ScreenTest, ClearTextScreenZeroesTheFirst8000Bytes) {
  TestRun t;
  vorlane::Run& run = t.run;
  run.machine.vga().FillText(0, 9000, 0x41);
  ClearTextScreen(run);
  EXPECT_EQ(run.machine.vga().TextByte(0), 0);
  EXPECT_EQ(run.machine.vga().TextByte(7999), 0);
  EXPECT_EQ(run.machine.vga().TextByte(8000), 0x41);
}

TEST(ScreenTest, CursorShapesAndModes) {
  TestRun t;
  vorlane::Run& run = t.run;
  HideCursor(run);
  EXPECT_EQ(run.machine.vga().CursorStart(), 0x26);
  EXPECT_EQ(run.machine.vga().CursorEnd(), 0x07);
  EXPECT_FALSE(run.machine.vga().CursorVisible());
  ShowCursor(run);
  EXPECT_EQ(run.machine.vga().CursorStart(), 5);
  EXPECT_EQ(run.machine.vga().CursorEnd(), 6);
  EXPECT_TRUE(run.machine.vga().CursorVisible());
  SetVideoMode(run, 0x12);
  EXPECT_EQ(GetVideoMode(run), 0x12);
  SetVideoMode(run, 3);
  EXPECT_EQ(GetVideoMode(run), 3);
  run.machine.bios().SelectBlink(false);
  EnableBlink(run);
  EXPECT_TRUE(run.machine.vga().BlinkEnabled());
}

}  // namespace
}  // namespace vorlane
