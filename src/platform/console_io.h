#pragma once
// The host's standard input and output as the displays use them: writing
// bytes to a descriptor, and waiting for one key press in a way that a
// Ctrl-Break is never missed: a signal that comes just before the wait starts
// would not interrupt a blocking read, so the wait looks at the break flag
// every few milliseconds.

#include <functional>
#include <string_view>

namespace vorlane {

// Writes every byte, retrying after signals and short writes, waiting for a
// reader that is slow (a break ends the wait and drops the rest). A terminal
// that has gone away loses the output; there is nobody left to tell.
void WriteAll(int fd, std::string_view bytes);
// A line of host text and its line end, as WriteAll writes; nothing when fd
// is -1.
void WriteLineTo(int fd, std::string_view utf8);

// Whether the bytes read so far make a whole key press: a plain byte, a
// UTF-8 character, an escape sequence of a cursor or function key (CSI or
// SS3, also the Linux console's ESC [ [ A), Alt with a key (ESC first).
// A lone ESC is not whole yet: the rest of a sequence may be on its way.
bool KeyPressComplete(std::string_view bytes);

// One whole key press from fd: its first byte, or -1 at the end of input (or
// on an error). The key's other bytes are read and dropped, so that nothing
// of it is left for the next key wait or for the shell; bytes that do not
// come within a moment of the first are not part of it. A requested break
// ends the run (CheckBreak). between_polls, when set, runs after every quiet
// interval and returns how many milliseconds the next one may last at most
// (the terminal display sends frames and redraws after a resize there).
int WaitForKeyPress(int fd, const std::function<int()>& between_polls = {});

// A whole key press that comes within timeout_ms, read as WaitForKeyPress
// reads one: its first byte, kNoKeyPress when none came, -1 at the end of
// input (or on an error). It does not look for a break.
inline constexpr int kNoKeyPress = -2;
int KeyPressWithin(int fd, int timeout_ms);

}  // namespace vorlane
