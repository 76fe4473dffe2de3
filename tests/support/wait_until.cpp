/*
 * Polls a condition against a steady-clock deadline, testing it before the first sleep, so one
 * that already holds succeeds even with no patience.
 */
#include "support/wait_until.h"

#include <thread>

namespace vorlane::testing {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience,
               std::chrono::milliseconds every) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    // Checks once more, as it may have come true since the loop's test.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(every);
  }
  return true;
}

bool WaitUntil(const std::function<bool()>& condition, int seconds) {
  return WaitUntil(condition, std::chrono::seconds(seconds), std::chrono::milliseconds(50));
}

}  // namespace vorlane::testing
