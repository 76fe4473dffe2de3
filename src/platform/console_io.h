#pragma once
// The host's standard input and output as both displays use them: writing
// bytes to a descriptor, and waiting for one byte of input (a key press) in a
// way that a Ctrl-Break is never missed: a signal that comes just before the
// wait starts would not interrupt a blocking read, so the wait looks at the
// break flag every few milliseconds.

#include <functional>
#include <string_view>

namespace vorlane {

// Writes every byte, retrying after signals and short writes. A terminal
// that has gone away loses the output; there is nobody left to tell.
void WriteAll(int fd, std::string_view bytes);

// One byte from fd, or -1 at the end of input (or on an error). A requested
// break ends the run (CheckBreak). between_polls, when set, runs after every
// quiet interval (the terminal display redraws after a resize there).
int WaitForInputByte(int fd, const std::function<void()>& between_polls = {});

}  // namespace vorlane
