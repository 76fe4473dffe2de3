#include "driver/usage.h"

#include <string>

#include "platform/console_io.h"

namespace vorlane {

std::optional<int> AnswerWithoutRunning(const CommandLine& line, int out_fd, int err_fd) {
  switch (line.action) {
    case CommandLine::Action::Run:
      return std::nullopt;
    case CommandLine::Action::Help:
      WriteAll(out_fd, HelpText());
      return 0;
    case CommandLine::Action::Version:
      WriteAll(out_fd, kVersionLine);
      return 0;
    case CommandLine::Action::DosHelp:
      WriteAll(out_fd, HelpText());
      return kUsageExitCode;
    case CommandLine::Action::BadOption: {
      std::string message = line.problem.empty() ? "unknown option '" + line.bad_option + "'" : line.problem;
      if (!line.suggestion.empty()) message += "; did you mean '" + line.suggestion + "'?";
      // The argument as given may hold anything: only printable ASCII of it is shown.
      for (char& c : message) c = c >= ' ' && c <= '~' ? c : '?';
      WriteAll(err_fd, "vorlane: " + message + "\n" + ShortUsage());
      return kUsageExitCode;
    }
    case CommandLine::Action::MissingValue:
      WriteAll(err_fd, "vorlane: option '" + line.bad_option + "' needs a value\n" + ShortUsage());
      return kUsageExitCode;
  }
  return std::nullopt;
}

}  // namespace vorlane
