#pragma once
// The emulated PC: DOS services, video hardware, video BIOS, display, console
// text layer and clock, wired together.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/bios.h"
#include "platform/clock.h"
#include "platform/video/crt.h"
#include "platform/display.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/idle.h"
#include "platform/video/vga.h"
#include "platform/window/screenshots.h"

namespace vorlane {

// What the command line says in place of the host's variables: --drive
// (VORLANE_DRIVE_L), --fbb (FBB), --log-dir (VORLANE_LOG_DIR). Each wins
// over its variable.
struct HostOverrides {
  std::vector<std::pair<char, std::string>> drives;
  std::optional<std::string> fbb;
  std::optional<std::string> log_dir;
};

struct MachineOptions {
  DriveMap drives;
  // Values that stand for the host's variables of those names.
  std::map<std::string, std::string> environment;
  DisplayKind display = DisplayKind::None;
  std::string program_host_path;  // the executable
  std::vector<std::string> args;  // argument 1 onwards
  // Where the program's own files (the debug log, the run log) go: empty,
  // beside the executable; nullopt, nowhere (they cannot be made).
  std::optional<std::string> own_file_folder = std::string();
  int in_fd = 0;
  int out_fd = 1;
  int err_fd = 2;
  std::optional<LocalTime> fixed_time;
  size_t free_memory = 0x90000;  // what DOS has free for the program's block
  // How long a message to FBB's import file waits for a lock another
  // program holds.
  uint64_t import_lock_wait_ms = 10000;
  // Start in this video mode (the screen the program was started from).
  uint8_t start_mode = 3;
  // Where the screenshots of the run's stages go (VORLANE_SCREENSHOTS);
  // empty: none are taken.
  std::string screenshot_folder;
  // The monotonic clock the display waits by; empty: the host's.
  MonotonicSource monotonic;

  // Options of a run from the host's command line and environment.
  static MachineOptions FromHost(int argc, char** argv, const HostOverrides& overrides = {});
};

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
  Screenshots& screenshots() { return *screenshots_; }
  // A screenshot of the screen as it stands, for this stage of the run
  // (nothing unless screenshots were asked for).
  void Screenshot(std::string_view stage) { screenshots_->Take(stage, *vga_, *display_); }

  // The idle call of every DOS and console call: a requested break ends the
  // run, then the display does what has come due.
  void Idle() override;

  // The host folder of the program's own files; empty when there is none.
  const std::string& own_file_folder() const { return own_file_folder_; }
  uint64_t import_lock_wait_ms() const { return import_lock_wait_ms_; }

 private:
  Clock clock_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<VideoHardware> vga_;
  std::unique_ptr<VideoBios> bios_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Crt> crt_;
  std::unique_ptr<Screenshots> screenshots_;
  std::string own_file_folder_;
  uint64_t import_lock_wait_ms_ = 0;
};

}  // namespace vorlane
