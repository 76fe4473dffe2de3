// The program with DOS fault injection armed from the environment, built for
// the tests only (the installed program never reads these variables):
//   VORLANE_FAULT=write:3:101     the third write of the run fails with error 101
//   VORLANE_FAULT_COUNTS=/path    afterwards, how many operations of each kind
//                                 the run made ("open 12" lines) and whether the
//                                 fault fired ("fired 1")
//   VORLANE_FAULT_TRACE=/path     afterwards, every operation in order, one a
//                                 line: its kind, its number of that kind and
//                                 what it worked on ("write 3 C:\YAPP\ALLFILES.TXT")
//   VORLANE_KILL_AT=1234          SIGKILL to itself just before the 1234th
//                                 operation of the run (any kind): a kill -9 at
//                                 that moment, with nothing of the run's own
//                                 clean-up
//   VORLANE_APPEND_AT='commit C:\FBB\SYSTEM\YAPPLBL.NEW'
//   VORLANE_APPEND_FROM=/path     just before each operation of that kind on
//   VORLANE_APPEND_TO=/path       that subject, the bytes of the one host file
//   VORLANE_APPEND_TIMES=1        appended to the other, as FBB appends a label
//                                 (at most that many times; 1 unless given)

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/driver.h"
#include "platform/ctrl_break.h"
#include "platform/machine.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// What another program does to a file at a moment of the run.
struct Append {
  std::string kind, subject, bytes, to;
  long times = 1;
};

void AppendBytes(const Append& append) {
  const int fd = open(append.to.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, append.bytes.data(), append.bytes.size()) < 0) std::perror("vorlane_faulty: append");
  close(fd);
}

}  // namespace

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
  const long kill_at = std::atol(Env("VORLANE_KILL_AT").c_str());
  Append append;
  if (const std::string at = Env("VORLANE_APPEND_AT"); !at.empty()) {
    append.kind = at.substr(0, at.find(' '));
    append.subject = at.find(' ') == std::string::npos ? std::string() : at.substr(at.find(' ') + 1);
    std::ifstream from(Env("VORLANE_APPEND_FROM"), std::ios::binary);
    std::ostringstream bytes;
    bytes << from.rdbuf();
    append.bytes = bytes.str();
    append.to = Env("VORLANE_APPEND_TO");
    if (const std::string times = Env("VORLANE_APPEND_TIMES"); !times.empty()) append.times = std::atol(times.c_str());
  }
  if (kill_at > 0 || !append.kind.empty()) {
    faults.Watch([kill_at, append, seen = 0L](DosOperation operation, size_t, std::string_view subject) mutable {
      if (++seen == kill_at) raise(SIGKILL);
      if (append.times > 0 && DosOperationName(operation) == append.kind && subject == append.subject) {
        --append.times;
        AppendBytes(append);
      }
    });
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
