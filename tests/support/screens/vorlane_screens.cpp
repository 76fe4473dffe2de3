// The program's screens on their own, built for the tests only: the main
// screen and the status panel with some counts and bars, the end of a
// listing pass (its windows closing, the "[ FINAL INFO ]" window) and the
// closing show, on whatever display the host gives (a terminal in tmux). The
// phases in between (label sort, file list) are left out; the date is
// 07-03-1997.
//
//   vorlane_screens GO_DIR   waits at the status panel until GO_DIR/panel
//                            exists, and at the final window until
//                            GO_DIR/final exists (60 s at most each)

#include <filesystem>
#include <string>

#include "console/delay.h"
#include "console/main_screen.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "console/windows.h"
#include "driver/closing_screen.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "run/clock_text.h"
#include "rterror/run_time_error.h"
#include "run/run.h"

namespace {

using namespace vorlane;

void WaitFor(Run& run, const std::filesystem::path& file) {
  for (int waited = 0; waited < 60000 && !std::filesystem::exists(file); waited += 50) Delay(run, 50);
}

void Show(Run& run, const std::filesystem::path& go) {
  run.machine.crt().StartUp();
  ReadPalette(run, run.state.SavedPalette);
  EnableBlink(run);
  AllocWindowStore(run);
  HideCursor(run);
  StampDate(run);
  ShowMainScreen(run);
  ShowStatusPanel(run);

  // Counts and bars as the label sort leaves them, and the listing pass under way.
  WriteAt(run, 17, 4, 0x1E, "1234");
  WriteAt(run, 17, 5, 0x1E, "987");
  WriteAt(run, 17, 6, 0x1E, "42");
  WriteAt(run, 21, 9, 0x1E, "17");
  WriteAt(run, 35, 4, 0x04, std::string(40, '\xDB'));
  WriteAt(run, 35, 9, 0x02, std::string(40, '\xDB'));
  WriteAt(run, 35, 14, 0x09, std::string(23, '\xDB'));
  OpenWindow(run, 3, 18, 77, 21, 4, 0x27, "[ Index-Info ]");
  WriteAt(run, 4, 18, 0x23, "Processing Dir.: ");
  WriteAt(run, 21, 18, 0x2F, "C:\\YAPP\\GAMES");
  WriteAt(run, 4, 19, 0x23, "File Label     : ");
  WriteAt(run, 21, 19, 0x2F, "HELLO.BAS");
  WaitFor(run, go / "panel");

  // The end of the listing pass: its windows close, the final one stays.
  for (int i = 0; i < 5; ++i) {
    CloseWindow(run);
    Delay(run, 300);
  }
  OpenWindow(run, 20, 9, 60, 15, 4, 0x71, "[ FINAL INFO ]");
  WriteAt(run, 30, 11, 0x78, "Vorlane is ready!");
  WaitFor(run, go / "final");
  ShowClosingScreen(run);
}

}  // namespace

int main(int argc, char** argv) {
  InstallBreakHandlers();
  MachineOptions options = MachineOptions::FromHost(argc, argv);
  options.fixed_time = MakeLocalTime(1997, 3, 7, 12, 0, 0);
  Machine machine(std::move(options));
  Run run(machine);
  int code = 0;
  try {
    Show(run, argc > 1 ? argv[1] : ".");
  } catch (const RunExit& exit) {
    code = exit.code;
  }
  ReportRunTimeError(run, code);
  machine.display().Release();
  return code;
}
