// The terminal is driven with hand-written ECMA-48 sequences over termios, not
// with curses: curses switches to the alternate screen and clears or restores
// the terminal in its own way when it starts and ends, while this display must
// leave the terminal alone until the program's first real screen operation
// (plain lines before that stay ordinary terminal lines) and must leave the
// last screen standing at the end, with the cursor where the emulated one is.
// The handful of sequences needed (cursor position, colours, blink, cursor
// shape and visibility, synchronized output) are understood by every terminal
// that matters.

#include "platform/terminal/display_terminal.h"


#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console_io.h"
#include "platform/keyboard.h"
#include "platform/plain_text.h"

namespace vorlane {
namespace {

// About 60 frames a second.
constexpr uint64_t kFrameIntervalMs = 16;
// A delay looks at the break flag at least this often.
constexpr unsigned kBreakCheckMs = 50;
constexpr uint8_t kCtrlC = 0x03;

volatile sig_atomic_t terminal_resized = 0;

void OnTerminalResized(int) { terminal_resized = 1; }

bool ColourTermSaysTrueColour() {
  const char* value = std::getenv("COLORTERM");
  return value != nullptr &&
         (std::strstr(value, "truecolor") != nullptr || std::strstr(value, "24bit") != nullptr);
}

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Restores the terminal modes when a key wait before take-over ends, also
// when it ends the run.
class TemporaryKeyMode {
 public:
  explicit TemporaryKeyMode(TerminalModes& modes)
      : modes_(modes), entered_(!modes.in_key_mode() && modes.EnterKeyMode()) {}
  ~TemporaryKeyMode() {
    if (entered_) modes_.Restore();
  }
  TemporaryKeyMode(const TemporaryKeyMode&) = delete;
  TemporaryKeyMode& operator=(const TemporaryKeyMode&) = delete;

 private:
  TerminalModes& modes_;
  bool entered_;
};

}  // namespace

TerminalDisplayOptions TerminalDisplayOptions::ForDescriptors(int in_fd, int out_fd) {
  TerminalDisplayOptions options;
  options.in_fd = in_fd;
  options.out_fd = out_fd;
  // Echo and line editing belong to the side the keys come from.
  options.terminal_fd = isatty(in_fd) ? in_fd : isatty(out_fd) ? out_fd : -1;
  options.true_colour = ColourTermSaysTrueColour();
  return options;
}

TerminalDisplay::TerminalDisplay(const VideoHardware& vga, const VideoBios& bios,
                                 TerminalDisplayOptions options)
    : vga_(vga),
      options_(std::move(options)),
      out_(options_.sink ? options_.sink
                         : [fd = options_.out_fd](std::string_view bytes) { WriteAll(fd, bytes); }),
      look_(bios.Font()),
      encoder_(options_.true_colour ? ColourDepth::TrueColour : ColourDepth::Xterm256),
      modes_(options_.terminal_fd),
      terminal_rows_(options_.rows),
      terminal_columns_(options_.columns) {
  if (!options_.now_ms) options_.now_ms = &Clock::MonotonicMs;
  if (!options_.sleep_ms) options_.sleep_ms = &Clock::SleepMs;
}

TerminalDisplay::~TerminalDisplay() { Release(); }

void TerminalDisplay::VideoChanged(bool line_output) {
  if (released_) return;
  if (!taken_over_) {
    if (line_output) return;  // still an ordinary terminal line
    TakeOver();
  }
  // Called for every cell written: only a flag and a clock read unless a
  // frame is due.
  dirty_ = true;
  if (FrameDue()) Present();
}

void TerminalDisplay::LineOutput(std::string_view cp437) {
  if (taken_over_ && !released_) return;  // the line is on the emulated screen
  out_.text() += PlainLineToUtf8(cp437);
  out_.Flush();
}

void TerminalDisplay::WaitRetrace() {
  if (taken_over_ && (dirty_ || terminal_resized || TerminalWasResumed()) && FrameDue()) Present();
}

void TerminalDisplay::Delay(unsigned milliseconds) {
  Present();
  const uint64_t end = options_.now_ms() + milliseconds;
  for (;;) {
    CheckBreak();
    const uint64_t now = options_.now_ms();
    if (now >= end) break;
    options_.sleep_ms(static_cast<unsigned>(std::min<uint64_t>(end - now, kBreakCheckMs)));
    if (terminal_resized || TerminalWasResumed()) Present();
  }
}

int TerminalDisplay::WaitKey() {
  Present();
  // Before take-over the terminal is still in line mode, where one key would
  // wait for Enter; it is in key mode just for this wait.
  TemporaryKeyMode key_mode(modes_);
  return ReadKeyByte();
}

int TerminalDisplay::ReadKeyByte() {
  const int byte = WaitForInputByte(options_.in_fd, [this] {
    if (terminal_resized || TerminalWasResumed()) Present();
  });
  if (byte == kCtrlC) {
    // A Ctrl-C that came as a byte (no signal from the terminal) is a
    // Ctrl-Break all the same.
    RequestBreak();
    CheckBreak();
  }
  return byte;
}

void TerminalDisplay::Release() {
  if (released_) return;
  if (taken_over_) {
    Present();
    std::string& out = out_.text();
    out += "\x1b[0m\x1b[0 q";
    const int rows = std::min(terminal_rows_, presented_ ? shown_.rows : 25);
    const int columns = std::min(terminal_columns_, presented_ ? shown_.columns : 80);
    AppendCursorPosition(out, std::clamp(vga_.CursorRow(), 0, rows - 1),
                         std::clamp(vga_.CursorColumn(), 0, columns - 1));
    out += "\x1b[?25h";
    out_.Flush();
    TerminalModes::DisarmEmergencyRestore();
    if (resize_handler_installed_) sigaction(SIGWINCH, &previous_resize_action_, nullptr);
    modes_.Restore();
  }
  released_ = true;
}

void TerminalDisplay::AddGlyphLookAlike(std::array<uint8_t, 16> scan_lines, char32_t look_alike) {
  look_.AddLookAlike(scan_lines, look_alike);
  dirty_ = true;
}

void TerminalDisplay::TakeOver() {
  taken_over_ = true;
  QueryTerminalSize();
  modes_.EnterKeyMode();
  if (options_.terminal_fd >= 0) {
    struct sigaction action {};
    action.sa_handler = OnTerminalResized;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the file services need not expect EINTR
    resize_handler_installed_ = sigaction(SIGWINCH, &action, &previous_resize_action_) == 0;
  }
  if (options_.out_fd >= 0) {
    // A second Ctrl-C ends the program on the spot: the prompt then comes on
    // the line below the emulated screen.
    std::string farewell = "\x1b[?2026l\x1b[0m\x1b[0 q";
    AppendCursorPosition(farewell, std::min(terminal_rows_, 25) - 1, 0);
    farewell += "\r\n\x1b[?25h";
    modes_.ArmEmergencyRestore(options_.out_fd, farewell);
  }
  clear_pending_ = true;
  presented_ = false;
}

void TerminalDisplay::QueryTerminalSize() {
  // A display without a terminal (tests, output to a file) keeps the size it
  // was given.
  if (!TerminalSize(options_.out_fd, terminal_rows_, terminal_columns_)) {
    TerminalSize(options_.terminal_fd, terminal_rows_, terminal_columns_);
  }
}

bool TerminalDisplay::FrameDue() const {
  return !presented_ || options_.now_ms() - last_frame_ms_ >= kFrameIntervalMs;
}

void TerminalDisplay::Present() {
  if (!taken_over_ || released_) return;
  if (terminal_resized || TerminalWasResumed()) {
    terminal_resized = 0;
    ClearTerminalResumed();
    QueryTerminalSize();
    clear_pending_ = true;
  }
  if (!dirty_ && !clear_pending_ && presented_) return;

  BuildScreenFrame(vga_, look_, next_);
  // A mode change from 25 to 30 rows or back leaves nothing of the old frame
  // worth keeping.
  if (presented_ && (next_.rows != shown_.rows || next_.columns != shown_.columns)) clear_pending_ = true;

  std::string& out = out_.text();
  const size_t start = out.size();
  out += "\x1b[?2026h";
  const size_t body = out.size();
  if (clear_pending_) out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  encoder_.Encode(clear_pending_ ? nullptr : &shown_, next_, terminal_rows_, terminal_columns_, out);
  if (out.size() == body) {
    out.resize(start);  // nothing to be seen changed
  } else {
    out += "\x1b[?2026l";
  }
  out_.Flush();

  std::swap(shown_, next_);
  presented_ = true;
  clear_pending_ = false;
  dirty_ = false;
  last_frame_ms_ = options_.now_ms();
}

}  // namespace vorlane
