// The terminal is driven with hand-written ECMA-48 sequences over termios, not
// with curses: curses switches to the alternate screen and clears or restores
// the terminal in its own way when it starts and ends, while this display must
// leave the terminal alone until the program's first real screen operation
// (plain lines before that stay ordinary terminal lines) and must leave the
// last screen standing at the end, with the cursor where the emulated one is.
// The handful of sequences needed (cursor position, colours, blink, cursor
// shape and visibility, synchronized output) are understood by every terminal
// that matters; what differs between terminals is in the profile.

#include "platform/terminal/display_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/console_io.h"
#include "platform/ctrl_break.h"
#include "platform/plain_text.h"
#include "platform/terminal/terminal_signals.h"

namespace vorlane {
namespace {

// About 60 frames a second.
constexpr uint64_t kFrameIntervalMs = 16;
// A delay looks at the break flag at least this often.
constexpr unsigned kBreakCheckMs = 50;
// How often queued output is tried again while the terminal does not read.
constexpr unsigned kRetryOutputMs = 5;
// At an end by a break, how long the terminal may take for the last frame.
constexpr uint64_t kForcedEndWaitMs = 250;
// A stream of changes with nothing else in between looks at the clock once
// in so many changes.
constexpr unsigned kChangesPerClockLook = 32;
constexpr uint8_t kCtrlC = 0x03;

// What another program may have left set: scroll margins (which also home
// the cursor), origin mode, insert mode, the G0 character set and shift-in to
// it; and autowrap off, so that a character in the last column never scrolls
// the screen.
constexpr std::string_view kTakeOverResets = "\x1b[r\x1b[?6l\x1b[4l\x1b(B\x0f\x1b[?7l";

// The blank that most cells of the frame are: the screen is cleared to it.
TerminalCell CommonBlank(const TerminalFrame& frame, bool clears_with_background) {
  TerminalCell blank;  // the terminal's own colours
  if (!clears_with_background) return blank;
  std::map<uint32_t, int> backgrounds;
  int best = 0;
  for (const TerminalCell& cell : frame.cells) {
    if (cell.style != 0) continue;
    const int count = ++backgrounds[cell.background];
    if (count > best) {
      best = count;
      blank.background = blank.foreground = cell.background;
    }
  }
  return blank;
}

}  // namespace

TerminalDisplayOptions TerminalDisplayOptions::ForDescriptors(int in_fd, int out_fd, int err_fd) {
  TerminalDisplayOptions options;
  options.in_fd = in_fd;
  options.out_fd = out_fd;
  options.err_fd = err_fd;
  // Echo and line editing belong to the side the keys come from.
  options.terminal_fd = isatty(in_fd) ? in_fd : isatty(out_fd) ? out_fd : -1;
  options.profile = ProfileFor(TerminalEnvironment::FromHost());
  return options;
}

TerminalDisplay::TerminalDisplay(const VideoHardware& vga, const VideoBios& bios, TerminalDisplayOptions options)
    : vga_(vga),
      options_(std::move(options)),
      out_(options_.sink ? TerminalOutput(options_.sink) : TerminalOutput::ForDescriptor(options_.out_fd)),
      look_(bios.Font()),
      encoder_(options_.profile),
      modes_(options_.terminal_fd),
      terminal_rows_(options_.rows),
      terminal_columns_(options_.columns) {
  if (!options_.now_ms) options_.now_ms = &Clock::MonotonicMs;
  if (!options_.sleep_ms) options_.sleep_ms = &Clock::SleepMs;
}

TerminalDisplay::~TerminalDisplay() {
  TerminalDisplay::Release();  // this class's own: a class derived from it is gone by now
}

void TerminalDisplay::VideoChanged(bool line_output) {
  if (released_) return;
  if (!taken_over_) {
    if (line_output) return;  // still an ordinary terminal line
    TakeOver();
  }
  // Called for every byte written: the first change of a burst only marks
  // the screen. The frame comes at the program's next pause for breath (a
  // retrace, a delay, a DOS call), so a text and its colour arrive together;
  // only a long stream of changes with no pause draws from here.
  if (!dirty_) {
    dirty_ = true;
    dirty_since_ms_ = options_.now_ms();
    changes_since_clock_ = 0;
    return;
  }
  if (++changes_since_clock_ < kChangesPerClockLook) return;
  changes_since_clock_ = 0;
  if (options_.now_ms() - dirty_since_ms_ >= kFrameIntervalMs) Service();
}

void TerminalDisplay::LineOutput(std::string_view cp437) {
  if (taken_over_ && !released_) return;  // the line is on the emulated screen
  out_.text() += PlainLineToUtf8(cp437);
  out_.Flush();
}

void TerminalDisplay::HostLine(HostStream stream, std::string_view utf8) {
  if (!released_) {
    held_lines_.emplace_back(stream, std::string(utf8));
    return;
  }
  WriteHostLine(stream, std::string(utf8));
}

void TerminalDisplay::WriteHostLine(HostStream stream, const std::string& utf8) {
  const std::string line = utf8 + "\n";
  const int fd = stream == HostStream::Out ? options_.out_fd : options_.err_fd;
  if (fd >= 0) {
    WriteAll(fd, line);
  } else if (stream == HostStream::Out && options_.sink) {
    options_.sink(line);
  }
}

void TerminalDisplay::WaitRetrace() { Service(); }

void TerminalDisplay::WaitFrame() {
  Wait(frame_periods_.NextMs(), false);
  // The frame boundary itself: the screen as it stands is drawn now, even
  // where the terminal's own rate would leave a fade's level out.
  if (taken_over_ && !released_ && (dirty_ || redraw_pending_)) Present();
}

void TerminalDisplay::ShowBeforeChange() {
  if (!taken_over_ || released_) return;
  // A frame is due within a frame period; a terminal that does not read is
  // not waited for.
  const uint64_t start = options_.now_ms();
  while ((dirty_ || redraw_pending_) && options_.now_ms() - start <= kFrameIntervalMs) {
    CheckBreak();
    Service();
    if (!dirty_ && !redraw_pending_) break;
    options_.sleep_ms(static_cast<unsigned>(std::min(PollIntervalMs(), static_cast<int>(kFrameIntervalMs))));
  }
  AddWaited(options_.now_ms() - start);
}

int TerminalDisplay::PollIntervalMs() const {
  if (out_.pending()) return kRetryOutputMs;
  if (taken_over_ && (dirty_ || redraw_pending_)) {
    const uint64_t since = options_.now_ms() - last_frame_ms_;
    return static_cast<int>(since >= kFrameIntervalMs ? 1 : kFrameIntervalMs - since);
  }
  return kBreakCheckMs;
}

void TerminalDisplay::Delay(unsigned milliseconds) { Wait(milliseconds, false); }

bool TerminalDisplay::DelayUnlessKey(unsigned milliseconds) { return Wait(milliseconds, true); }

bool TerminalDisplay::Wait(unsigned milliseconds, bool keys_cut_short) {
  const uint64_t start = options_.now_ms();
  const bool cut = WaitUntilDone(milliseconds, keys_cut_short);
  AddWaited(options_.now_ms() - start);
  return cut;
}

bool TerminalDisplay::WaitUntilDone(unsigned milliseconds, bool keys_cut_short) {
  Service();
  const uint64_t end = options_.now_ms() + milliseconds;
  for (;;) {
    CheckBreak();
    Service();
    const uint64_t now = options_.now_ms();
    if (now >= end) return false;
    const auto step = static_cast<int>(std::min<uint64_t>(end - now, static_cast<uint64_t>(PollIntervalMs())));
    if (keys_cut_short && !keys_ended_ && options_.in_fd >= 0) {
      const int key = KeyPressWithin(options_.in_fd, step);
      if (key == kCtrlC) {
        RequestBreak();
        CheckBreak();
      }
      if (key >= 0) return true;
      // Input that has ended (< /dev/null) would answer every look at once.
      if (key != kNoKeyPress) keys_ended_ = true;
      continue;
    }
    options_.sleep_ms(static_cast<unsigned>(step));
  }
}

int TerminalDisplay::WaitKey(int) {
  // The screen as it is now, before anything waits for the user.
  if (taken_over_ && !released_) {
    if (TerminalWasResumed()) ResumeAfterStop();
    if (dirty_ || redraw_pending_ || TerminalWasResized()) Present();
  }
  // Before take-over the terminal is still in line mode, where one key would
  // wait for Enter; it is in key mode just for this wait.
  KeyModeForWait key_mode(modes_);
  // What the terminal could not take yet goes before the wait begins.
  Service();
  const int key = WaitForKeyPress(options_.in_fd, [this] {
    Service();
    return PollIntervalMs();
  });
  if (key == kCtrlC) {
    // A Ctrl-C that came as a byte (no signal from the terminal) is a
    // Ctrl-Break all the same.
    RequestBreak();
    CheckBreak();
  }
  return key;
}

void TerminalDisplay::Service() {
  if (released_) return;
  if (TerminalWasResumed()) ResumeAfterStop();
  if (out_.pending()) {
    // The terminal is still busy with what it got: it is asked again now
    // and then, not at every change.
    const uint64_t now = options_.now_ms();
    if (now - last_retry_ms_ < kRetryOutputMs) return;
    last_retry_ms_ = now;
    if (!out_.Flush()) return;
  }
  if (!taken_over_) return;
  if ((dirty_ || redraw_pending_ || TerminalWasResized()) && FrameDue()) Present();
}

void TerminalDisplay::ResumeAfterStop() {
  ClearTerminalResumed();
  modes_.TakeAgain();
  out_.ResumeAfterStop();
  if (taken_over_) {
    // The shell had the terminal meanwhile: nothing of its state is ours.
    redraw_pending_ = resets_pending_ = true;
    encoder_.Forget();
  }
}

bool TerminalDisplay::Drain(bool with_deadline) {
  const uint64_t start = options_.now_ms();
  for (;;) {
    if (!out_.pending() || out_.Flush()) return true;
    if (BreakRequested()) return false;
    if (with_deadline && options_.now_ms() - start >= kForcedEndWaitMs) return false;
    if (out_.fd() >= 0) {
      pollfd ready{out_.fd(), POLLOUT, 0};
      poll(&ready, 1, static_cast<int>(kBreakCheckMs));
    } else {
      options_.sleep_ms(kRetryOutputMs);
    }
  }
}

void TerminalDisplay::Release() {
  if (released_) return;
  // A normal end waits for the terminal to take the last screen (a break
  // ends the wait); an end by a break gives it only a moment.
  const bool forced = RunEndsByBreak() || BreakRequested();
  if (!taken_over_) {
    Drain(forced);
    released_ = true;
    WriteHeldLines();
    return;
  }
  bool drained = Drain(forced);
  if (drained) {
    if (TerminalWasResumed()) ResumeAfterStop();
    Present();
    SendFarewell(forced);
    drained = Drain(forced);
  }
  if (!drained) {
    // The terminal does not read: what it has not taken is dropped, and the
    // farewell goes in the way a signal's does, without waiting.
    out_.Discard();
    RestoreTerminalForGood();
  }
  // Keys pressed at the emulated screen were meant for it: none of them may
  // reach the shell (an arrow key's bytes would recall a command there).
  if (modes_.in_key_mode()) {
    const pid_t group = tcgetpgrp(modes_.fd());
    if (group < 0 || group == getpgrp()) tcflush(modes_.fd(), TCIFLUSH);
  }
  modes_.Restore();
  out_.GiveBackSharedDescriptor();
  DisarmTerminalRestore();
  released_ = true;
  WriteHeldLines();
}

void TerminalDisplay::WriteHeldLines() {
  for (const auto& [stream, line] : held_lines_) WriteHostLine(stream, line);
  held_lines_.clear();
}

void TerminalDisplay::SendFarewell(bool below_the_screen) {
  std::string& out = out_.text();
  out += "\x1b[0m";
  out += encoder_.CursorShapeReset();
  out += "\x1b[?7h";
  if (presented_) {
    if (layout_.notice) {
      encoder_.AppendCursorPosition(layout_.view_rows, 0, out);
      out += "\x1b[2K";
    }
    if (!below_the_screen) {
      encoder_.AppendCursorPosition(final_row_, final_column_, out);
    } else if (!layout_.notice) {
      // The erased notice row is below the screen already; else the line
      // after its last row, the terminal scrolling when that is its own last.
      encoder_.AppendCursorPosition(layout_.view_rows - 1, 0, out);
      out += "\r\n";
    }
  }
  out += "\x1b[?25h";
  out_.Flush();
}

void TerminalDisplay::AddGlyphLookAlike(std::array<uint8_t, 16> scan_lines, char32_t look_alike) {
  look_.AddLookAlike(scan_lines, look_alike);
  dirty_ = true;
}

void TerminalDisplay::TakeOver() {
  taken_over_ = true;
  QueryTerminalSize();
  modes_.EnterKeyMode();
  TerminalRestorePlan plan;
  if (modes_.in_key_mode()) {
    plan.modes_fd = modes_.fd();
    plan.modes = modes_.saved();
  }
  plan.out_fd = out_.fd();
  plan.farewell_start = "\x1b[?2026l\x1b[0m" + encoder_.CursorShapeReset() + "\x1b[?7h";
  plan.farewell_end = "\x1b[?25h";
  plan.shared_flags_fd = out_.shared_flags_fd();
  plan.shared_flags = out_.shared_flags();
  ArmTerminalRestore(plan);
  encoder_.Forget();
  redraw_pending_ = resets_pending_ = true;
  presented_ = false;
}

void TerminalDisplay::QueryTerminalSize() {
  // A display without a terminal (tests, output to a file) keeps the size it
  // was given.
  if (!TerminalSize(options_.out_fd, terminal_rows_, terminal_columns_)) {
    TerminalSize(options_.terminal_fd, terminal_rows_, terminal_columns_);
  }
}

bool TerminalDisplay::FrameDue() const { return !presented_ || options_.now_ms() - last_frame_ms_ >= kFrameIntervalMs; }

void TerminalDisplay::Present() {
  if (!taken_over_ || released_) return;
  if (out_.pending() && !out_.Flush()) return;  // the last frame is not through yet
  if (TerminalWasResized()) {
    ClearTerminalResized();
    QueryTerminalSize();
    redraw_pending_ = true;
  }
  const ScreenFrame& screen = builder_.Build(vga_, look_);
  const TerminalLayout layout =
      LayoutFor(screen.rows, screen.columns, screen.cursor_row, terminal_rows_, terminal_columns_);
  // A mode change from 25 to 30 rows or back, or another terminal size,
  // leaves nothing of the old frame worth keeping.
  if (!presented_ || layout.frame_rows() != shown_.rows || layout.view_columns != shown_.columns) {
    redraw_pending_ = true;
  }
  BuildTerminalFrame(screen, layout, options_.profile.colours, next_);
  FinalCursorCell(screen, layout, final_row_, final_column_);

  std::string body;
  if (resets_pending_) body += kTakeOverResets;
  if (redraw_pending_) {
    const TerminalCell blank = CommonBlank(next_, options_.profile.clears_with_background);
    encoder_.AppendClear(blank, body);
    shown_.rows = next_.rows;
    shown_.columns = next_.columns;
    shown_.cells.assign(next_.cells.size(), blank);
    shown_.cursor_visible = false;
  }
  const int runs = encoder_.Encode(shown_, next_, body);
  if (!body.empty()) {
    // Synchronized output keeps a terminal from showing a frame half drawn;
    // a single run of cells cannot be seen half drawn anyway.
    const bool synchronized = runs > 1 || redraw_pending_;
    std::string& out = out_.text();
    if (synchronized) out += "\x1b[?2026h";
    out += body;
    if (synchronized) out += "\x1b[?2026l";
    out_.Flush();
  }
  std::swap(shown_, next_);
  layout_ = layout;
  SetRestoreLayout(layout.view_rows, layout.notice);
  presented_ = true;
  dirty_ = false;
  redraw_pending_ = resets_pending_ = false;
  last_frame_ms_ = options_.now_ms();
}

}  // namespace vorlane
