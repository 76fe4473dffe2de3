// Reliability: a whole run of the sample installation (as tools/demo.sh runs
// it, debug log on) is traced, and then every DOS operation it made is failed
// in turn, one fault per run, on a fresh copy each time. After each fault:
// no crash and no hang; the exit code the Parts give for that operation (the
// DOS error's number under I/O checking, the program's own code where a phase
// handles the failure); nothing on standard output; on standard error the
// report line, then last the line that names the operation's file; and not
// one label lost: every
// record of the original YAPPLBL.DAT is in YAPPLBL.DAT, YAPPLBL.OLD or
// YAPPLBL.NEW, byte for byte. The runs go four at a time, each in a place of
// its own. The terminal's side of it is in fault_terminal_tests.cpp.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <memory>
#include <thread>

#include "rterror/run_time_error.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::ExpectedEnd;
using testing::SamplePlace;
using testing::TracedOperation;

constexpr unsigned kWorkers = 4;

// The lines of a text, the last one first.
std::vector<std::string> LinesFromTheEnd(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  while (!rest.empty()) {
    const size_t cut = rest.rfind('\n');
    lines.push_back(rest.substr(cut == std::string::npos ? 0 : cut + 1));
    rest.resize(cut == std::string::npos ? 0 : cut);
  }
  return lines;
}

// What went wrong with one fault ("" nothing).
std::string Verdict(const SamplePlace& place, const TracedOperation& operation, const std::string& original) {
  const ExpectedEnd expected = testing::ExpectedEndOf(operation);
  const std::string counts = place.dir().Path("counts");
  place.FreshCopy();
  const auto result = place.Run(testing::FaultSpec(operation), {{"VORLANE_FAULT_COUNTS", counts}});
  std::string problems;
  if (result.signal != 0) problems += " ended by signal " + std::to_string(result.signal) + ";";
  if (result.exit_code != expected.code) {
    problems += " exit code " + std::to_string(result.exit_code) + ", not " + std::to_string(expected.code) + ";";
  }
  if (place.dir().ReadFile("counts").find("fired 1") == std::string::npos) problems += " the fault never fired;";

  if (!result.out.empty()) problems += " standard output '" + result.out + "';";
  const std::vector<std::string> lines = LinesFromTheEnd(result.err);
  if (const auto text = RunTimeErrorText(expected.code)) {
    const std::string report = "Run-Time Error " + std::to_string(expected.code) + ": " + std::string(*text);
    const std::string last = lines.empty() ? "" : lines[0];
    if (lines.size() < 2 || lines[1] != report) problems += " no report line before the last;";
    // The last line names the operation's file (the log by its name).
    if (!last.starts_with("vorlane: ") || last.find(" " + operation.subject + " (") == std::string::npos ||
        last.ends_with("): ")) {
      problems += " last line '" + last + "';";
    }
  } else if (result.err.find("Run-Time Error") != std::string::npos) {
    problems += " a report text for code " + std::to_string(expected.code) + ";";
  }
  if (expected.code == 0) {
    for (const std::string& line : lines) {
      if (!line.starts_with("vorlane: warning: ")) problems += " a line '" + line + "' after a run that went on;";
    }
  }
  if (!expected.message.empty() && result.err.find("\n" + expected.message + "\n") == std::string::npos &&
      !result.err.starts_with(expected.message + "\n")) {
    problems += " no line '" + expected.message + "';";
  }
  if (expected.code == 0) {
    const auto list = place.Read("c/YAPP/ALLFILES.TXT");
    if (!list || list->find("   Directories: ") == std::string::npos) problems += " no whole list;";
  }
  if (const auto missing = testing::MissingLabel(
          original, {place.Read("c/FBB/SYSTEM/YAPPLBL.DAT"), place.Read("c/FBB/SYSTEM/YAPPLBL.OLD"),
                     place.Read("c/FBB/SYSTEM/YAPPLBL.NEW")})) {
    problems += " the label of " + *missing + " is lost;";
  }
  return problems;
}

TEST(FaultSweep, EveryOperationOfAWholeRunFailedInTurn) {
  const std::vector<TracedOperation> operations = SamplePlace().Trace();
  ASSERT_FALSE(operations.empty()) << "the traced run failed, or its trace and its log disagree";
  const std::string original = testing::SampleLabels();
  ASSERT_EQ(original.size() % 160, 0u);

  std::map<std::string, size_t> per_kind;
  for (const TracedOperation& operation : operations) ++per_kind[operation.kind];
  std::string counted;
  for (const auto& [kind, count] : per_kind) counted += " " + kind + " " + std::to_string(count);

  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> failures;
  std::map<int, size_t> per_code;
  std::map<std::string, size_t> per_message;  // the stops with words of their own
  // Every worker's place (with its copy of the program) is made before any
  // worker starts: a copy still open for writing in one thread while another
  // forks would be inherited by that child, and its exec refused (ETXTBSY).
  std::vector<std::unique_ptr<SamplePlace>> places;
  for (unsigned w = 0; w < kWorkers; ++w) places.push_back(std::make_unique<SamplePlace>());
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const SamplePlace& place = *places[w];
      for (size_t i; (i = next.fetch_add(1)) < operations.size();) {
        const std::string problems = Verdict(place, operations[i], original);
        const std::lock_guard lock(mutex);
        const ExpectedEnd expected = testing::ExpectedEndOf(operations[i]);
        ++per_code[expected.code];
        if (!expected.message.empty()) ++per_message[expected.message.substr(0, expected.message.find(" changing"))];
        if (!problems.empty()) {
          failures.push_back(testing::FaultSpec(operations[i]) + " (" + operations[i].subject + "):" + problems);
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::string codes;
  // Appended piece by piece: g++ 12 in Release sees a false -Wrestrict in
  // " " + std::to_string(...).
  for (const auto& [code, count] : per_code) {
    codes += ' ';
    codes += std::to_string(code);
    codes += ':';
    codes += std::to_string(count);
  }
  std::string messages;
  for (const auto& [message, count] : per_message) messages += " '" + message + "' " + std::to_string(count) + ";";
  std::printf("Faults tried: %zu (%s ), survived: %zu; exit codes expected:%s; stops with words of their own:%s\n",
              operations.size(), counted.c_str(), operations.size() - failures.size(), codes.c_str(), messages.c_str());
  ::testing::Test::RecordProperty("faults_tried", static_cast<int>(operations.size()));
  ::testing::Test::RecordProperty("faults_survived", static_cast<int>(operations.size() - failures.size()));
  for (size_t i = 0; i < failures.size() && i < 30; ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
}

}  // namespace
}  // namespace vorlane
