#include "platform/machine.h"

#include "platform/ctrl_break.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/own_file_folder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace vorlane {
namespace {

std::string ExecutablePath(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return argv0 != nullptr ? argv0 : "vorlane";
}

}  // namespace

MachineOptions MachineOptions::FromHost(int argc, char** argv, const HostOverrides& overrides) {
  MachineOptions options;
  options.drives = DriveMap::FromEnvironment(overrides.drives, overrides.fbb);
  if (overrides.fbb) options.environment["FBB"] = *overrides.fbb;
  options.display = ChooseDisplayKind(options.out_fd);
  options.program_host_path = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  const std::string folder = HostParent(options.program_host_path);
  OwnFileFacts facts = OwnFileFacts::FromHost(folder);
  if (overrides.log_dir) facts.log_dir = *overrides.log_dir;
  options.own_file_folder = ChooseOwnFileFolder(facts);
  for (int i = 1; i < argc; ++i) options.args.emplace_back(argv[i]);
  if (const char* shots = std::getenv("VORLANE_SCREENSHOTS")) options.screenshot_folder = shots;
  return options;
}

Machine::Machine(MachineOptions options) {
  clock_.SetFixedTime(options.fixed_time);
  clock_.SetMonotonicSource(std::move(options.monotonic));
  dos_ = std::make_unique<Dos>(std::move(options.drives), clock_, *this);
  dos_->SetCommandLine(options.program_host_path, options.args);
  for (auto& [name, value] : options.environment) dos_->SetEnvironment(name, value);
  if (!options.own_file_folder) {
    dos_->SetOwnFileFolder({});  // nowhere: every own file is refused
  } else {
    // Beside the executable unless chosen: the folder the Dos resolved.
    if (!options.own_file_folder->empty()) dos_->SetOwnFileFolder(*options.own_file_folder);
    own_file_folder_ = dos_->OwnFileFolder();
  }
  dos_->SetFreeMemory(options.free_memory);
  import_lock_wait_ms_ = options.import_lock_wait_ms;
  vga_ = std::make_unique<VideoHardware>();
  bios_ = std::make_unique<VideoBios>(*vga_, BiosFont());
  // The screen the program was started from, before any display watches it.
  bios_->SetVideoMode(options.start_mode);
  display_ = MakeDisplay(options.display, *vga_, *bios_, clock_, options.in_fd, options.out_fd, options.err_fd);
  vga_->SetListener(display_.get());
  crt_ = std::make_unique<Crt>(*bios_, *display_, *this);
  screenshots_ = std::make_unique<Screenshots>(std::move(options.screenshot_folder));
}

void Machine::Idle() {
  CheckBreak();
  // The DOS services come before the display: a call they make while the
  // machine is being built has no display to serve yet.
  if (display_) display_->Idle();
}

Machine::~Machine() {
  if (display_) display_->Release();
  if (vga_) vga_->SetListener(nullptr);
}

}  // namespace vorlane
