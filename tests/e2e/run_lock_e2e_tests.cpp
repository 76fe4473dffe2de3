// One run at a time per installation: two cron-style runs (no display, no
// debug log) started at the same moment on the sample installation, fifty
// times, each pair on a fresh copy. One of them holds the lock of the label
// folder; the other ends at once with exit code 75 and its two lines, or,
// when the first was done before it asked, runs after it. Either way
// YAPPLBL.DAT is there and holds exactly what one run, or two in a row,
// leave: no label lost or doubled. And a lock held by another process (the
// test itself) stops a run before it changes anything.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <latch>
#include <set>
#include <thread>
#include <tuple>

#include "support/installation.h"
#include "support/run_binary.h"
#include "support/sample_run.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryResult;
using testing::BinaryRun;

constexpr int kPairs = 50;
constexpr int kTryAgainLater = 75;

// A fresh copy of the sample installation and the cron-style run on it.
struct SampleCopy {
  SampleCopy() {
    std::filesystem::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir.path(),
                          std::filesystem::copy_options::recursive);
    run.env = {
        {"VORLANE_DRIVE_C", dir.Path("c")}, {"VORLANE_DRIVE_D", dir.Path("d")}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
    run.cwd = dir.path();
    run.timeout_seconds = 60;
  }
  std::string Labels() const { return dir.ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT"); }
  std::string List() const { return testing::MaskList(dir.ReadFile("c/YAPP/ALLFILES.TXT")); }
  testing::TempDir dir;
  BinaryRun run;
};

std::vector<std::tuple<std::string, std::string, int32_t>> Records(const std::string& label_file) {
  std::vector<std::tuple<std::string, std::string, int32_t>> records;
  for (const testing::LabelSpec& label : testing::LabelsOf(label_file)) {
    records.emplace_back(label.path, label.text, label.number);
  }
  return records;
}

// What a run that finds the lock held says on standard error: its two lines,
// the report's empty line, and what it was doing to which folder.
std::string LockedOut(const SampleCopy& copy) {
  const std::string folder = copy.dir.Path("c/FBB/SYSTEM");
  return "\n\xE2\x96\xA0 Another Vorlane run holds the lock on C:\\FBB\\SYSTEM\\ (" + folder +
         ")\n\xE2\x96\xA0 VORLANE changed nothing: try again later.\n\nvorlane: locking the label folder: "
         "C:\\FBB\\SYSTEM\\ (" +
         folder + "): another Vorlane run holds its lock\n";
}

TEST(RunLockEndToEnd, TwoRunsStartedTogetherFiftyTimesLeaveTheLabelsOfOneRunOrTwo) {
  // What one run and two runs in a row leave.
  SampleCopy once, twice;
  ASSERT_EQ(testing::RunVorlaneBinary(once.run).exit_code, 0);
  ASSERT_EQ(testing::RunVorlaneBinary(twice.run).exit_code, 0);
  ASSERT_EQ(testing::RunVorlaneBinary(twice.run).exit_code, 0);
  const auto after_one = Records(once.Labels());
  const auto after_two = Records(twice.Labels());
  ASSERT_NE(after_one, after_two);

  int locked_out = 0, one_after_the_other = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    SampleCopy copy;
    BinaryResult results[2];
    std::latch start(2);
    std::thread runs[2];
    for (int r = 0; r < 2; ++r) {
      runs[r] = std::thread([&, r] {
        start.arrive_and_wait();
        results[r] = testing::RunVorlaneBinary(copy.run);
      });
    }
    for (std::thread& run : runs) run.join();

    const bool first_locked_out = results[0].exit_code == kTryAgainLater;
    const bool second_locked_out = results[1].exit_code == kTryAgainLater;
    ASSERT_TRUE(copy.dir.Exists("c/FBB/SYSTEM/YAPPLBL.DAT"));
    if (first_locked_out || second_locked_out) {
      ++locked_out;
      EXPECT_NE(first_locked_out, second_locked_out) << "one of them holds the lock";
      const BinaryResult& out = first_locked_out ? results[0] : results[1];
      const BinaryResult& in = first_locked_out ? results[1] : results[0];
      EXPECT_EQ(in.exit_code, 0) << in.out << in.err;
      EXPECT_EQ(out.err, LockedOut(copy));
      EXPECT_EQ(out.out, "");
      EXPECT_TRUE(Records(copy.Labels()) == after_one) << "the labels of one complete run";
    } else {
      ++one_after_the_other;
      EXPECT_EQ(results[0].exit_code, 0) << results[0].out << results[0].err;
      EXPECT_EQ(results[1].exit_code, 0) << results[1].out << results[1].err;
      EXPECT_TRUE(Records(copy.Labels()) == after_two) << "the labels of two runs in a row";
    }
    EXPECT_EQ(copy.List(), once.List());
    EXPECT_FALSE(copy.dir.Exists("c/FBB/SYSTEM/YAPPLBL.NEW"));
  }
  std::printf("%d pairs: %d with a run locked out (exit 75), %d one after the other\n", kPairs, locked_out,
              one_after_the_other);
}

// With the debug log on, both runs make the one log beside the program at
// the same moment (before the lock can be asked for): the one that finds
// the log made by the other cuts it as any log that was there, and neither
// fails for it.
TEST(RunLockEndToEnd, TwoDebugRunsStartedTogetherBothMakeTheLog) {
  testing::SamplePlace place;
  for (int pair = 0; pair < 20; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    place.FreshCopy();
    std::filesystem::remove(place.dir().Path("VORLANE.LOG"));
    BinaryResult results[2];
    std::latch start(2);
    std::thread runs[2];
    for (int r = 0; r < 2; ++r) {
      runs[r] = std::thread([&, r] {
        start.arrive_and_wait();
        results[r] = place.Run();
      });
    }
    for (std::thread& run : runs) run.join();
    std::multiset<int> codes = {results[0].exit_code, results[1].exit_code};
    EXPECT_TRUE(codes == std::multiset<int>({0, kTryAgainLater}) || codes == std::multiset<int>({0, 0}))
        << results[0].exit_code << " " << results[1].exit_code << results[0].out << results[1].out;
  }
}

// The lock as another process holds it; the kernel lets it go with the
// process (here: the descriptor), and the next run goes ahead.
TEST(RunLockEndToEnd, AHeldLockStopsTheRunBeforeItChangesAnything) {
  SampleCopy copy;
  const std::string yesterday = "yesterday's list\r\n";
  copy.dir.WriteFile("c/YAPP/ALLFILES.TXT", yesterday);
  const std::string labels = copy.Labels();
  const int folder = open(copy.dir.Path("c/FBB/SYSTEM").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);

  const BinaryResult held = testing::RunVorlaneBinary(copy.run);
  EXPECT_EQ(held.exit_code, kTryAgainLater);
  EXPECT_EQ(held.err, LockedOut(copy));
  EXPECT_EQ(held.out, "");
  EXPECT_TRUE(copy.Labels() == labels);
  EXPECT_EQ(copy.dir.ReadFile("c/YAPP/ALLFILES.TXT"), yesterday);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(copy.dir.Path("c/FBB/SYSTEM"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"YAPPLBL.DAT"}) << "no lock file, nothing else";

  close(folder);
  const BinaryResult free = testing::RunVorlaneBinary(copy.run);
  EXPECT_EQ(free.exit_code, 0) << free.out;
  EXPECT_NE(copy.dir.ReadFile("c/YAPP/ALLFILES.TXT"), yesterday);
}

}  // namespace
}  // namespace vorlane
