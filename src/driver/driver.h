#pragma once
// The run driver: start-up, the phases in their order, the end of the program.

#include <optional>

namespace vorlane {

struct Run;
class Machine;
struct LinuxFbbMode;

// The whole program: builds the machine from the host, runs, returns the exit code.
int RunProgram(int argc, char** argv);

// The exit code when the command line asks for no run (--help, --version,
// "/?", an option not known), its text written to standard output or error
// before anything is read or written; nothing otherwise.
std::optional<int> AnswerWithoutRunning(int argc, char** argv);

// Driver steps 1-3: the options and the debug flag from the command line
// (creating the log), and FbbDir from the environment variable FBB.
void ReadCommandLine(Run& run);
void ReadFbbEnvironment(Run& run);

// The start-up work and the driver's steps over a machine. Returns the exit
// code after the exit handler has run (or the immediate stop's code), the
// display released, the line that says what went wrong written and the run
// log appended. With a Linux FBB installation's mode, its fbb.conf stands
// in for FBB and INIT.SRV (the machine's drives are already its drives).
int RunVorlane(Machine& machine, const LinuxFbbMode* linux_fbb = nullptr);

// FbbDir, and after the status panel the values of INIT.SRV: from FBB and
// INIT.SRV, or from the Linux FBB's fbb.conf.
void ReadFbbFolder(Run& run, const LinuxFbbMode* linux_fbb);
void ReadFbbValues(Run& run, const LinuxFbbMode* linux_fbb);

}  // namespace vorlane
