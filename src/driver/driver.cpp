#include "driver/driver.h"

#include <exception>
#include <new>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "console/main_screen.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "console/text_services.h"
#include "console/windows.h"
#include "driver/closing_screen.h"
#include "driver/installation_lock.h"
#include "driver/usage.h"
#include "filelist/file_list.h"
#include "labels/dir_table_completion.h"
#include "labels/sort_label_file.h"
#include "run/clock_text.h"
#include "run/debug_log.h"
#include "platform/exit.h"
#include "platform/ctrl_break.h"
#include "rterror/run_time_error.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kHeapOverflow = 203;
constexpr int kGeneralProtectionFault = 216;

// The start-up work of the console layer and the palette service.
void StartUp(Run& run) {
  run.machine.crt().StartUp();
  ReadPalette(run, run.state.SavedPalette);
}

}  // namespace

void ReadCommandLine(Run& run) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  state.DebugOn = false;
  if (dos.ParamCount() >= 1) {
    std::string first = dos.ParamStr(1);
    UpCaseText(first);
    if (first.find("DEBUG") != std::string::npos) {
      state.DebugOn = true;
      const std::string program = dos.ProgramPath();
      state.DebugLog = program.substr(0, program.size() >= 3 ? program.size() - 3 : 0) + "LOG";
      CreateDebugLog(run);
    }
  }
}

void ReadFbbEnvironment(Run& run) {
  std::string dir = run.machine.dos().GetEnv("FBB");
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (!dir.empty()) dir += '\\';
  run.state.FbbDir = dir;
}

namespace {

// The driver's steps, in their order. Every end of the run leaves by an exit
// exception; the closing screen ends a normal run with exit code 0.
void RunSteps(Run& run) {
  ReadCommandLine(run);
  ReadFbbEnvironment(run);
  EnableBlink(run);
  AllocWindowStore(run);
  run.state.DirCount = 0;
  ReadOwnConfig(run);
  HideCursor(run);
  StampDate(run);
  ShowMainScreen(run);
  ShowStatusPanel(run);
  ReadInitSrv(run);
  LockInstallation(run);
  SortLabelFile(run);
  AddRootEntries(run);
  AddUnlabeledEntries(run);
  WriteFileList(run);
  ShowClosingScreen(run);
}

}  // namespace

int RunVorlane(Machine& machine) {
  Run run(machine);
  int code = 0;
  bool report = true;
  try {
    StartUp(run);
    RunSteps(run);
  } catch (const RunExit& exit) {
    code = exit.code;
  } catch (const ImmediateStop& stop) {
    code = stop.code;
    report = false;
  } catch (const std::bad_alloc&) {
    code = kHeapOverflow;
  } catch (const std::exception&) {
    code = kGeneralProtectionFault;
  }
  if (report) {
    try {
      ReportRunTimeError(run, code);
    } catch (...) {
      // The report cannot change the exit code; what it could not write is lost.
    }
  }
  machine.display().Release();
  machine.warnings().Release();  // below the last screen
  return code;
}

int RunProgram(int argc, char** argv) {
  if (auto answered = AnswerConventionalOption(argc, argv, 1)) return *answered;
  InstallBreakHandlers();
  Machine machine(MachineOptions::FromHost(argc, argv));
  return RunVorlane(machine);
}

}  // namespace vorlane
