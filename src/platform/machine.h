#pragma once
// The emulated PC: DOS services, video hardware, video BIOS, display, console
// text layer and clock, wired together.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/bios.h"
#include "platform/clock.h"
#include "platform/video/crt.h"
#include "platform/display.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/idle.h"
#include "platform/video/vga.h"
#include "platform/warning_lines.h"

namespace vorlane {

struct MachineOptions {
  DriveMap drives;
  DisplayKind display = DisplayKind::None;
  std::string program_host_path;  // the executable
  std::vector<std::string> args;  // argument 1 onwards
  // Where the program's own files (the debug log) go; empty: beside the
  // executable.
  std::string own_file_folder;
  int in_fd = 0;
  int out_fd = 1;
  int err_fd = 2;  // the warnings
  std::optional<LocalTime> fixed_time;
  size_t free_memory = 0x90000;  // what DOS has free for the program's block
  // Start in this video mode (the screen the program was started from).
  uint8_t start_mode = 3;

  // Options of a run from the host's command line and environment.
  static MachineOptions FromHost(int argc, char** argv);
};

// The folder of the program's own files (its debug log): VORLANE_LOG_DIR
// when it is set; beside the executable (empty) when that folder may be
// written, as a build tree or a sysop's own folder may; otherwise, for an
// installed program, the user's state folder: $XDG_STATE_HOME/vorlane, else
// ~/.local/state/vorlane.
std::string ChooseOwnFileFolder(bool executable_folder_writable);

class Machine final : public IdleCall {
 public:
  explicit Machine(MachineOptions options);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Dos& dos() { return *dos_; }
  VideoHardware& vga() { return *vga_; }
  VideoBios& bios() { return *bios_; }
  Display& display() { return *display_; }
  Crt& crt() { return *crt_; }
  Clock& clock() { return clock_; }
  // Held while a terminal display shares standard error's terminal; the
  // run's end releases them below the last screen.
  WarningLines& warnings() { return *warnings_; }

  // The idle call of every DOS and console call: a requested break ends the
  // run, then the display does what has come due.
  void Idle() override;

 private:
  Clock clock_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<VideoHardware> vga_;
  std::unique_ptr<VideoBios> bios_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Crt> crt_;
  std::unique_ptr<WarningLines> warnings_;
};

}  // namespace vorlane
