#pragma once
// A machine for in-process tests: no display, standard output and standard
// error captured, standard input given, drives mapped as the test asks.

#include <memory>
#include <string>

#include "run/run.h"
#include "platform/machine.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

class TestMachine {
 public:
  // options.in_fd / out_fd / err_fd are replaced by the captured streams.
  explicit TestMachine(MachineOptions options = {}, std::string input = {});
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  Machine& machine() { return *machine_; }
  // Everything written to standard output so far.
  std::string Output() const;
  // Everything written to standard error so far: with no display, the
  // program's console lines.
  std::string ErrorOutput() const;
  // The text of one row of the emulated 80x25 screen, trailing blanks trimmed.
  std::string ScreenRow(int row) const;

 private:
  TempDir program_folder_;  // the program's, unless the test names one: its own files go there
  int in_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::unique_ptr<Machine> machine_;
};

// A run over a test machine, started up as the program does (console layer).
struct TestRun {
  explicit TestRun(MachineOptions options = {}, std::string input = {});
  TestMachine test_machine;
  Run run;
};

}  // namespace vorlane::testing
