#pragma once
// The run driver: start-up, the phases in their order, the end of the program.

namespace vorlane {

struct Run;
class Machine;

// The whole program: builds the machine from the host, runs, returns the exit code.
int RunProgram(int argc, char** argv);

// Driver steps 1-3: the debug flag from argument 1 (creating the log), and
// FbbDir from the environment variable FBB.
void ReadCommandLine(Run& run);
void ReadFbbEnvironment(Run& run);

// The start-up work and the driver's steps over a machine. Returns the exit
// code after the exit handler has run (or the immediate stop's code).
int RunVorlane(Machine& machine);

}  // namespace vorlane
