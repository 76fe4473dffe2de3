#include "driver/driver.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "console/main_screen.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "console/text_services.h"
#include "console/windows.h"
#include "driver/check.h"
#include "driver/closing_screen.h"
#include "driver/command_line.h"
#include "driver/installation_lock.h"
#include "driver/new_files_post.h"
#include "driver/sysop_report.h"
#include "driver/linux_fbb_mode.h"
#include "driver/usage.h"
#include "filelist/file_list.h"
#include "labels/dir_table_completion.h"
#include "labels/sort_label_file.h"
#include "run/clock_text.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/host_text.h"
#include "run/run_log.h"
#include "run/warnings.h"
#include "platform/cp437.h"
#include "platform/clock.h"
#include "platform/console_io.h"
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
  std::vector<std::string> args;
  for (int i = 1; i <= dos.ParamCount(); ++i) args.push_back(dos.ParamStr(i));
  // A command line that asks for no run never gets here (AnswerWithoutRunning).
  const CommandLine line = ParseCommandLine(args);
  state.Quiet = line.quiet;
  state.Verbose = line.verbose;
  state.NoShow = line.no_show;
  state.Check = line.check;
  state.DebugOn = false;
  // A check writes nothing: the debug log included.
  if (line.debug && !line.check) {
    state.DebugOn = true;
    state.DebugLog = DebugLogPath(run);
    CreateDebugLog(run);
  }
}

std::string DebugLogPath(Run& run) {
  const std::string program = run.machine.dos().ProgramPath();
  return program.substr(0, program.size() >= 3 ? program.size() - 3 : 0) + "LOG";
}

void ReadFbbEnvironment(Run& run) {
  Dos& dos = run.machine.dos();
  for (const std::string& note : dos.DriveNotes()) Warn(run, HostTextToDos(note));
  std::string dir = dos.GetEnv("FBB");
  if (dir.starts_with('/')) {
    // A host path where a DOS path belongs: the sysop meant the folder it names.
    const std::string host = Cp437ToUtf8(dir);
    if (const auto dos_form = dos.DosPathOfHostPath(host)) {
      Warn(run, "FBB=" + dir + " is a host path; FBB names a DOS path: taken as " + *dos_form);
      dir = *dos_form;
    } else {
      Warn(run, "FBB=" + dir + " is a host path on no drive; FBB names a DOS path, such as C:\\FBB");
    }
  }
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (!dir.empty()) dir += '\\';
  run.state.FbbDir = dir;
}

void ReadFbbFolder(Run& run, const LinuxFbbMode* linux_fbb) {
  if (linux_fbb != nullptr) {
    TakeLinuxFbbFolder(run, *linux_fbb);
  } else {
    ReadFbbEnvironment(run);
  }
}

void ReadFbbValues(Run& run, const LinuxFbbMode* linux_fbb) {
  if (linux_fbb != nullptr) {
    TakeLinuxFbbValues(run, *linux_fbb);
  } else {
    ReadInitSrv(run);
  }
}

namespace {

// The driver's steps, in their order. Every end of the run leaves by an exit
// exception; the closing screen ends a normal run with exit code 0.
void RunSteps(Run& run, const LinuxFbbMode* linux_fbb) {
  ReadCommandLine(run);
  run.state.LinuxFbb = linux_fbb != nullptr;
  // The Linux FBB's drives hold its names as they are on the disk.
  if (run.state.LinuxFbb) run.machine.dos().ShowHostNames();
  if (run.state.Check) RunCheck(run, linux_fbb);
  ReadFbbFolder(run, linux_fbb);
  EnableBlink(run);
  AllocWindowStore(run);
  run.state.DirCount = 0;
  ReadOwnConfig(run);
  HideCursor(run);
  StampDate(run);
  ShowMainScreen(run);
  ShowStatusPanel(run);
  ReadFbbValues(run, linux_fbb);
  LockInstallation(run);
  EndIfListReachesKeptFile(run);
  SortLabelFile(run);
  AddRootEntries(run);
  AddUnlabeledEntries(run);
  run.machine.Screenshot("main-screen");
  WriteFileList(run);
  PostNewFilesBulletin(run);
  run.state.WorkEndMs = Clock::MonotonicMs();
  run.state.WaitedByWorkEndMs = run.machine.display().waited_ms();
  run.machine.Screenshot("final-window");
  if (run.state.NoShow) EndWithoutClosingShow(run);
  ShowClosingScreen(run);
}

// What follows the end on the host's own lines: what went wrong and where
// (the last line of a failed run), or after an interactive run that went
// well, where its list is.
void SayHowItEnded(Run& run, int code) {
  Display& display = run.machine.display();
  if (const auto note = FailureNoteForEnd(run, code)) {
    display.HostLine(HostStream::Err, FailureLine(*note));
  } else if (code == 0 && display.kind() == DisplayKind::Terminal && !run.state.Quiet &&
             run.state.WorkEndMs.has_value()) {
    const std::string& list = run.state.ListPath;
    display.HostLine(HostStream::Out, "vorlane: file list written to " + DosTextForHost(list) + " (" +
                                          HostPathForHost(run.machine.dos().HostPathOf(list)) + ")");
  }
}

// Why a failed run failed, for its run-log line: what its "vorlane:" line
// says, else the exit report's words; empty for a run that went well.
std::string WhyItFailed(Run& run, int code) {
  if (code == 0) return {};
  if (const auto note = FailureNoteForEnd(run, code)) return FailureText(*note);
  if (code == kBreakExitCode) return "a break (Ctrl-C or a signal) ended the run";
  if (const auto text = RunTimeErrorText(code))
    return "Run-Time Error " + std::to_string(code) + ": " + std::string(*text);
  return "exit code " + std::to_string(code);
}

}  // namespace

int RunVorlane(Machine& machine, const LinuxFbbMode* linux_fbb) {
  Run run(machine);
  const uint64_t start_ms = Clock::MonotonicMs();
  int code = 0;
  bool report = true;
  try {
    StartUp(run);
    RunSteps(run, linux_fbb);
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
  // A break that came after the run's last DOS and console call still ends
  // it as a break: nothing noticed it, but it came before the run's end.
  if (code == 0 && BreakRequested()) code = kBreakExitCode;
  // The work alone: the display's waits and the closing show apart.
  const uint64_t end_ms = Clock::MonotonicMs();
  const uint64_t work_end_ms = run.state.WorkEndMs.value_or(end_ms);
  const uint64_t waited_ms = std::min(run.state.WorkEndMs ? run.state.WaitedByWorkEndMs : machine.display().waited_ms(),
                                      work_end_ms - start_ms);
  const uint64_t work_ms = work_end_ms - start_ms - waited_ms;
  run.state.ShowMs = end_ms - start_ms - work_ms;
  if (report) {
    try {
      // A batch run that went well says nothing at all: the report's empty
      // line still ends the line on the emulated screen, but is no message.
      machine.crt().SetLinesOnScreenOnly(code == 0 && machine.display().kind() == DisplayKind::None);
      ReportRunTimeError(run, code);
    } catch (...) {
      // The report cannot change the exit code; what it could not write is lost.
    }
  }
  machine.display().Release();
  try {
    // The run log first: a warning that it cannot be written must not stand
    // after the line that says what went wrong, the last of a failed run.
    if (!run.state.Check) {
      const std::string why = WhyItFailed(run, code);
      PostSysopReport(run, code, why);
      AppendRunLog(run, code, work_ms, why);
    } else if (code != 0) {
      // A check that stopped where the run would: the run log's word too,
      // in the place the run's stands.
      CheckRunLog(run, [&machine](const std::string& line) { machine.display().HostLine(HostStream::Out, line); });
    }
    SayHowItEnded(run, code);
  } catch (...) {
    // Neither changes the exit code either.
  }
  return code;
}

namespace {

CommandLine CommandLineOf(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ParseCommandLine(args);
}

bool AsksForCheck(int argc, char** argv) { return CommandLineOf(argc, argv).check; }

}  // namespace

std::optional<int> AnswerWithoutRunning(int argc, char** argv) {
  return AnswerWithoutRunning(CommandLineOf(argc, argv), 1, 2);
}

int RunProgram(int argc, char** argv) {
  if (auto answered = AnswerWithoutRunning(argc, argv)) return *answered;
  // A Linux FBB installation's fbb.conf decides the drives, so it is read
  // before the machine is built; one it cannot use ends the run here.
  const CommandLine line = CommandLineOf(argc, argv);
  std::optional<LinuxFbbMode> linux_fbb;
  if (const std::string conf = ChosenFbbConf(line); !conf.empty()) {
    std::string error;
    linux_fbb = LoadLinuxFbbMode(conf, error);
    if (!linux_fbb) {
      WriteLineTo(2, HostPathForHost(error));  // the file's text may hold anything
      return 1;
    }
  }
  InstallBreakHandlers();
  MachineOptions options = MachineOptions::FromHost(argc, argv, HostOverrides{line.drives, line.fbb, line.log_dir});
  if (linux_fbb) options.drives = LinuxFbbDrives(*linux_fbb);
  if (AsksForCheck(argc, argv)) PrepareCheckMachine(options);
  Machine machine(std::move(options));
  return RunVorlane(machine, linux_fbb ? &*linux_fbb : nullptr);
}

}  // namespace vorlane
