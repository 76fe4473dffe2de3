// Reliability: a run killed with SIGKILL at any moment loses nothing. A run
// is killed (the test build sends itself SIGKILL just before its n-th DOS
// operation, with nothing of the run's own clean-up) at moments spread over
// its whole length, each on a fresh copy of the installation; after each:
// YAPPLBL.DAT is there, every record of the original label file is in
// YAPPLBL.DAT, YAPPLBL.OLD or YAPPLBL.NEW byte for byte, and the list is
// either not there (the installation had none) or the whole list. Then one
// normal run must succeed and leave exactly what a run that was never
// killed leaves: the same labels (path and text; the numbers and times of
// a renumbered file differ), the same list (but for its time and the free
// space), no file of the killed run left behind.
//
// Two installations: the large one of the benchmark's shape (15000 labels,
// 20000 files), killed at 200 moments spread evenly over the DOS operations
// of its run; and the sample installation with its debug log, killed before
// every one of its operations. These runs take a minute or two: the tests
// carry the label kill_sweep (ctest -L kill_sweep runs them alone). Under a
// sanitizer, where every run is several times slower, the large one is
// killed at 25 moments for each core this test may use (50 on two cores,
// the 200 from eight cores on); the sample's every operation either way.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "support/installation.h"
#include "support/large_installation.h"
#include "support/run_binary.h"
#include "support/sample_run.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::BinaryResult;
using testing::BinaryRun;

constexpr int kMoments = 200;
constexpr int kLargeFiles = 20000;
constexpr unsigned kWorkers = 8;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The moments of the large installation's sweep.
int LargeMoments() {
  if (!kSanitized) return kMoments;
  cpu_set_t cores;
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
  return std::clamp(25 * usable, 50, kMoments);
}

using LabelTexts = std::multiset<std::pair<std::string, std::string>>;

LabelTexts TextsOf(const std::string& label_file) {
  LabelTexts texts;
  for (const testing::LabelSpec& label : testing::LabelsOf(label_file)) texts.emplace(label.path, label.text);
  return texts;
}

// One place where runs are made and killed: its installation's label folder
// and list, and how to run the test build on it.
struct Place {
  std::function<void()> reset;
  std::function<BinaryResult(std::vector<std::pair<std::string, std::string>>)> run;
  std::string label_folder;  // host folder of YAPPLBL.DAT
  std::string list;          // host path of the list
};

// What a run that was never killed leaves.
struct Reference {
  std::string original;
  LabelTexts labels;
  std::string list;  // masked
  size_t operations = 0;
};

size_t OperationCount(const std::string& counts) {
  size_t total = 0;
  std::istringstream lines(counts);
  for (std::string kind; lines >> kind;) {
    size_t count = 0;
    lines >> count;
    if (kind != "fired") total += count;
  }
  return total;
}

Reference ReferenceRun(const Place& place, const std::string& counts_path) {
  Reference reference;
  place.reset();
  reference.original = testing::ReadHostFile(place.label_folder + "/YAPPLBL.DAT").value_or("");
  const BinaryResult result = place.run({{"VORLANE_FAULT_COUNTS", counts_path}});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  reference.labels = TextsOf(testing::ReadHostFile(place.label_folder + "/YAPPLBL.DAT").value_or(""));
  reference.list = testing::MaskList(testing::ReadHostFile(place.list).value_or(""));
  reference.operations = OperationCount(testing::ReadHostFile(counts_path).value_or(""));
  return reference;
}

// What the killed run left that a run must never leave: any problem, "" none.
std::string AfterTheKill(const Place& place, const Reference& reference) {
  std::string problems;
  const auto dat = testing::ReadHostFile(place.label_folder + "/YAPPLBL.DAT");
  if (!dat) problems += " no YAPPLBL.DAT;";
  if (const auto missing =
          testing::MissingLabel(reference.original, {dat, testing::ReadHostFile(place.label_folder + "/YAPPLBL.OLD"),
                                                     testing::ReadHostFile(place.label_folder + "/YAPPLBL.NEW")})) {
    problems += " the label of " + *missing + " is in no label file;";
  }
  if (const auto list = testing::ReadHostFile(place.list); list && testing::MaskList(*list) != reference.list) {
    problems += " a list that is not whole;";
  }
  return problems;
}

// Files of a run left in the label folder or beside the list.
std::string Leftovers(const Place& place) {
  std::string found;
  for (const auto& entry : fs::directory_iterator(place.label_folder)) {
    const std::string name = entry.path().filename().string();
    // Appended piece by piece: g++ 12 in Release sees a false overlap in " " + name.
    if (name != "YAPPLBL.DAT" && name != "YAPPLBL.OLD" && name != ".vorlane") (found += ' ') += name;
  }
  if (fs::exists(place.label_folder + "/.vorlane")) {
    for (const auto& entry : fs::directory_iterator(place.label_folder + "/.vorlane")) {
      if (entry.path().filename().string().front() == '.') (found += " .vorlane/") += entry.path().filename().string();
    }
  }
  for (const auto& entry : fs::directory_iterator(fs::path(place.list).parent_path())) {
    if (entry.path().filename().string().front() == '.') (found += ' ') += entry.path().filename().string();
  }
  return found;
}

std::string AfterTheNextRun(const Place& place, const Reference& reference) {
  const BinaryResult next = place.run({});
  std::string problems;
  if (next.exit_code != 0) problems += " the next run ended with " + std::to_string(next.exit_code) + ";";
  if (next.err.find("YAPPLBL.DAT not found") != std::string::npos) problems += " YAPPLBL.DAT not found;";
  if (TextsOf(testing::ReadHostFile(place.label_folder + "/YAPPLBL.DAT").value_or("")) != reference.labels) {
    problems += " other labels than a run never killed leaves;";
  }
  if (testing::MaskList(testing::ReadHostFile(place.list).value_or("")) != reference.list) problems += " another list;";
  if (const std::string left = Leftovers(place); !left.empty()) problems += " left behind:" + left + ";";
  return problems;
}

struct Sweep {
  size_t kills = 0;
  std::vector<std::string> losses;
};

// Kills a run at each moment (a DOS operation's number, from 1) on the
// places, one moment per fresh copy.
Sweep KillAt(const std::vector<Place*>& places, const Reference& reference, const std::vector<size_t>& moments) {
  Sweep sweep;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::thread> workers;
  for (Place* place : places) {
    workers.emplace_back([&, place] {
      for (size_t i; (i = next.fetch_add(1)) < moments.size();) {
        place->reset();
        const BinaryResult killed = place->run({{"VORLANE_KILL_AT", std::to_string(moments[i])}});
        std::string problems;
        if (killed.signal != SIGKILL) problems += " not killed (exit " + std::to_string(killed.exit_code) + ");";
        problems += AfterTheKill(*place, reference);
        problems += AfterTheNextRun(*place, reference);
        const std::lock_guard lock(mutex);
        ++sweep.kills;
        if (!problems.empty())
          sweep.losses.push_back("killed before operation " + std::to_string(moments[i]) + ":" + problems);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return sweep;
}

void Report(const char* what, const Reference& reference, const Sweep& sweep) {
  std::printf("%s: %zu operations in a run; %zu kills, %zu with a loss\n", what, reference.operations, sweep.kills,
              sweep.losses.size());
  ::testing::Test::RecordProperty("kills", static_cast<int>(sweep.kills));
  ::testing::Test::RecordProperty("losses", static_cast<int>(sweep.losses.size()));
  for (size_t i = 0; i < sweep.losses.size() && i < 20; ++i) ADD_FAILURE() << sweep.losses[i];
  EXPECT_EQ(sweep.losses.size(), 0u);
}

TEST(KillSweep, TheBenchmarkInstallationKilledAtMomentsSpreadOverItsRun) {
  std::vector<std::unique_ptr<testing::TempDir>> dirs;
  std::vector<std::unique_ptr<testing::LargeInstallation>> installations(kWorkers);
  for (unsigned w = 0; w < kWorkers; ++w) dirs.push_back(std::make_unique<testing::TempDir>());
  {
    std::vector<std::thread> makers;
    for (unsigned w = 0; w < kWorkers; ++w) {
      makers.emplace_back([&, w] {
        installations[w] = std::make_unique<testing::LargeInstallation>(dirs[w]->Path("bbs"), kLargeFiles);
      });
    }
    for (std::thread& maker : makers) maker.join();
  }
  std::vector<Place> places;
  for (unsigned w = 0; w < kWorkers; ++w) {
    const testing::LargeInstallation& bbs = *installations[w];
    places.push_back({[&bbs] { bbs.Reset(); },
                      [&bbs](std::vector<std::pair<std::string, std::string>> env) {
                        return testing::RunVorlaneBinary(bbs.Run(VORLANE_FAULTY_BINARY, std::move(env)));
                      },
                      bbs.Host("c/FBB/SYSTEM"), bbs.Host("c/YAPP/ALLFILES.TXT")});
  }
  const Reference reference = ReferenceRun(places[0], dirs[0]->Path("counts"));
  const int count = LargeMoments();
  ASSERT_GT(reference.operations, static_cast<size_t>(count));
  ASSERT_EQ(reference.original.size(), testing::LargeInstallation::kLabels * 160u);

  // From the first operation to the last, evenly.
  std::vector<size_t> moments;
  for (int i = 0; i < count; ++i) {
    moments.push_back(1 + static_cast<size_t>(i) * (reference.operations - 1) / (count - 1));
  }
  std::vector<Place*> workers;
  for (Place& place : places) workers.push_back(&place);
  Report("Large installation", reference, KillAt(workers, reference, moments));
}

TEST(KillSweep, TheSampleInstallationKilledBeforeEveryOperation) {
  std::vector<std::unique_ptr<testing::SamplePlace>> samples;
  for (unsigned w = 0; w < kWorkers; ++w) samples.push_back(std::make_unique<testing::SamplePlace>());
  std::vector<Place> places;
  for (auto& sample : samples) {
    const testing::SamplePlace& place = *sample;
    places.push_back({[&place] { place.FreshCopy(); },
                      [&place](std::vector<std::pair<std::string, std::string>> env) { return place.Run("", env); },
                      place.Host("c/FBB/SYSTEM"), place.Host("c/YAPP/ALLFILES.TXT")});
  }
  const Reference reference = ReferenceRun(places[0], samples[0]->dir().Path("counts"));
  ASSERT_GT(reference.operations, 100u);
  std::vector<size_t> moments;
  for (size_t n = 1; n <= reference.operations; ++n) moments.push_back(n);
  std::vector<Place*> workers;
  for (Place& place : places) workers.push_back(&place);
  Report("Sample installation", reference, KillAt(workers, reference, moments));
}

}  // namespace
}  // namespace vorlane
