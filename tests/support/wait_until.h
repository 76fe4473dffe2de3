#pragma once
// Waiting for what a test expects to happen: a condition checked again and
// again until it holds or the patience runs out. A loaded machine makes a
// passing test slower, never a failing one.

#include <chrono>
#include <functional>

namespace vorlane::testing {

// How long a wait for something that must happen may take before the test
// gives up: generous, it is only reached by a test that fails.
inline constexpr std::chrono::seconds kPatience{30};

// Checks the condition every `every` until it holds; false when it still does
// not after `patience`.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience,
               std::chrono::milliseconds every = std::chrono::milliseconds(1));

// The same for conditions that cost a command each (a tmux pane's screen):
// checked every 50 ms, for up to `seconds`.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 20);

}  // namespace vorlane::testing
