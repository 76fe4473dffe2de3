#pragma once
// --check: what a run would find and do, said on standard output as plain
// text, with nothing written anywhere: the configuration and its settings
// (each with where its value came from), INIT.SRV's values, the YAPP
// drives and where they map, the labels the sort would keep and drop (by
// the sort's own passes, run in memory), the directories the list would
// hold, and whether the list, its footer and the lock would do. A check
// reads the label file for reading only, takes no lock (it asks whether a
// run holds one), makes no debug log, no run log and no screenshots, and
// never waits for a key. It ends with exit code 0 when a run would work;
// otherwise with the failure a run would meet there: the same lines on
// standard error, the same exit code.

namespace vorlane {

struct Run;
struct MachineOptions;
struct LinuxFbbMode;

// The machine of a check: no display (its report is plain text, also on a
// terminal), no screenshots, no keyboard.
void PrepareCheckMachine(MachineOptions& options);

// The check's steps, after the command line. Ends the run.
[[noreturn]] void RunCheck(Run& run, const LinuxFbbMode* linux_fbb = nullptr);

}  // namespace vorlane
