#include "driver/usage.h"

#include "platform/console_io.h"

namespace vorlane {
namespace {

constexpr std::string_view kHelpText =
    "Usage: vorlane [DEBUG]\n"
    "       vorlane --help | --version\n"
    "\n"
    "Sorts and compacts FBB's label file YAPPLBL.DAT, then writes the file list of\n"
    "the BBS's YAPP download directories, as VORLANE.CFG and FBB's INIT.SRV say.\n"
    "A first argument holding DEBUG (any case: debug, /DEBUG) traces every lookup\n"
    "to VORLANE.LOG.\n"
    "\n"
    "Environment:\n"
    "  FBB               the FBB system directory, a DOS path such as C:\\FBB\n"
    "  VORLANE_DRIVE_C   the host folder of DOS drive C: (any letter A to Z)\n"
    "  VORLANE_DISPLAY   terminal or none (default: terminal when standard\n"
    "                    output is a terminal)\n"
    "  VORLANE_LOG_DIR   the folder of VORLANE.LOG (default: beside the program,\n"
    "                    or ~/.local/state/vorlane when that cannot be written)\n"
    "\n"
    "One run at a time: a run locks the folder of YAPPLBL.DAT; a second run of the\n"
    "same installation ends at once with exit code 75.\n"
    "\n"
    "Exit codes: 0 done; 1 VORLANE.CFG, INIT.SRV, YAPPLBL.DAT or the list unusable;\n"
    "2 to 216 the DOS or run-time error of a failed file operation; 75 nothing\n"
    "changed, try again later (another run holds the lock, or FBB kept writing\n"
    "YAPPLBL.DAT); 255 stopped by Ctrl-C or a signal. See vorlane(1).\n";

}  // namespace

std::optional<int> AnswerConventionalOption(int argc, char** argv, int out_fd) {
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help") {
    WriteAll(out_fd, kHelpText);
    return 0;
  }
  if (first == "--version") {
    WriteAll(out_fd, kVersionLine);
    return 0;
  }
  return std::nullopt;
}

}  // namespace vorlane
