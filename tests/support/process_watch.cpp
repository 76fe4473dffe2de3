#include "support/process_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace vorlane::testing {
namespace {

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The fields of /proc/PID/stat after the name in parentheses (which may hold
// anything): [0] is the state, [3] the session, [4] the terminal.
std::vector<std::string> StatFields(pid_t pid) {
  const std::string line = ProcFile(pid, "stat");
  const size_t name_end = line.rfind(')');
  std::vector<std::string> fields;
  if (name_end == std::string::npos) return fields;
  std::istringstream rest(line.substr(name_end + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// The value after "Name:" in a /proc file of lines "Name: value".
std::optional<std::string> Field(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream value(line.substr(name.size() + 1));
    std::string word;
    value >> word;
    return word;
  }
  return std::nullopt;
}

// The signals pending for the process and for its thread, as one mask.
std::optional<uint64_t> PendingMask(pid_t pid) {
  const std::string status = ProcFile(pid, "status");
  const auto own = Field(status, "SigPnd");
  const auto shared = Field(status, "ShdPnd");
  if (!own || !shared) return std::nullopt;
  return std::stoull(*own, nullptr, 16) | std::stoull(*shared, nullptr, 16);
}

}  // namespace

char ProcessState(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return fields.empty() || fields[0].empty() ? '?' : fields[0][0];
}

bool ProcessEnded(pid_t pid) {
  const char state = ProcessState(pid);
  return state == '?' || state == 'Z' || state == 'X';
}

bool SignalPending(pid_t pid, int signal_number) {
  const auto mask = PendingMask(pid);
  return mask && (*mask >> (signal_number - 1)) & 1;
}

std::optional<uint64_t> WritesTried(pid_t pid) {
  const auto writes = Field(ProcFile(pid, "io"), "syscw");
  if (!writes) return std::nullopt;
  return std::stoull(*writes);
}

std::optional<uint64_t> TimesSlept(pid_t pid) {
  const auto sleeps = Field(ProcFile(pid, "status"), "voluntary_ctxt_switches");
  if (!sleeps) return std::nullopt;
  return std::stoull(*sleeps);
}

pid_t SessionOf(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return fields.size() > 3 ? static_cast<pid_t>(std::stol(fields[3])) : -1;
}

bool HasControllingTerminal(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return fields.size() > 4 && fields[4] != "0";
}

bool OutputStopped(int terminal) {
  // A terminal says it takes more unless its output is stopped (or its
  // buffer is full, which a test's terminal that is read never is).
  pollfd writable{terminal, POLLOUT, 0};
  return poll(&writable, 1, 0) == 0;
}

namespace {

// What `look` says of the terminal at the path, opened aside for it.
template <typename Look>
auto WithTerminal(const std::string& terminal_path, Look look, decltype(look(0)) otherwise) {
  const int terminal = open(terminal_path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (terminal < 0) return otherwise;
  auto seen = look(terminal);
  close(terminal);
  return seen;
}

}  // namespace

bool OutputStopped(const std::string& terminal_path) {
  return WithTerminal(
      terminal_path, [](int terminal) { return OutputStopped(terminal); }, false);
}

std::string TerminalSize(const std::string& terminal_path) {
  return WithTerminal(
      terminal_path,
      [](int terminal) {
        winsize size{};
        if (ioctl(terminal, TIOCGWINSZ, &size) != 0) return std::string();
        return std::to_string(size.ws_row) + "x" + std::to_string(size.ws_col);
      },
      std::string());
}

}  // namespace vorlane::testing
