// The program with DOS fault injection armed from the environment, built for
// the tests only (the installed program never reads these variables):
//   VORLANE_FAULT=write:3:101     the third write of the run fails with error 101
//   VORLANE_FAULT_COUNTS=/path    afterwards, how many operations of each kind
//                                 the run made ("open 12" lines) and whether the
//                                 fault fired ("fired 1")
//   VORLANE_FAULT_TRACE=/path     afterwards, every operation in order, one a
//                                 line: its kind, its number of that kind and
//                                 what it worked on ("write 3 C:\YAPP\ALLFILES.TXT")

#include <cstdio>
#include <cstdlib>

#include "driver/driver.h"
#include "platform/ctrl_break.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  using namespace vorlane;
  if (auto answered = AnswerWithoutRunning(argc, argv)) return *answered;
  InstallBreakHandlers();
  Machine machine(MachineOptions::FromHost(argc, argv));
  DosFaults& faults = machine.dos().faults();
  if (const char* spec = std::getenv("VORLANE_FAULT"); spec != nullptr && *spec != '\0') {
    if (!faults.ArmFromSpec(spec)) {
      std::fprintf(stderr, "vorlane_faulty: bad VORLANE_FAULT '%s'\n", spec);
      return 125;
    }
  }
  const char* trace = std::getenv("VORLANE_FAULT_TRACE");
  faults.Record(trace != nullptr && *trace != '\0');
  const int code = RunVorlane(machine);
  if (trace != nullptr && *trace != '\0') {
    if (FILE* out = std::fopen(trace, "w")) {
      for (const DosFaults::Operation& operation : faults.recorded()) {
        const std::string_view kind = DosOperationName(operation.operation);
        std::fprintf(out, "%.*s %zu %s\n", static_cast<int>(kind.size()), kind.data(), operation.nth,
                     operation.subject.c_str());
      }
      std::fclose(out);
    }
  }
  if (const char* path = std::getenv("VORLANE_FAULT_COUNTS"); path != nullptr && *path != '\0') {
    if (FILE* out = std::fopen(path, "w")) {
      for (size_t kind = 0; kind < kDosOperationKinds; ++kind) {
        const auto operation = static_cast<DosOperation>(kind);
        std::fprintf(out, "%.*s %zu\n", static_cast<int>(DosOperationName(operation).size()),
                     DosOperationName(operation).data(), faults.Count(operation));
      }
      std::fprintf(out, "fired %d\n", faults.fired() ? 1 : 0);
      std::fclose(out);
    }
  }
  return code;
}
