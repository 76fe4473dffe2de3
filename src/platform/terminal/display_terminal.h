#pragma once
// The terminal display: the emulated screen drawn on the host terminal with
// ECMA-48 output. Until the program's first screen operation that is not a
// plain console line, the terminal is left alone and lines are ordinary
// terminal lines; from then on the emulated 80x25 (80x30) screen stands at the
// terminal's top left, redrawn where it changed at most about 60 times a
// second.
//
// The work never waits for the terminal. A change is shown within about one
// frame period: at the next frame that is due when the program touches the
// screen again, asks for a retrace, waits, or makes any DOS or console call
// (the machine's idle call, Idle below). What the terminal does not take at
// once stays queued, and nothing new is drawn until it has gone; the next
// frame then shows the screen as it is by then, the ones in between are
// never made.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/frame_periods.h"
#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/glyph_look.h"
#include "platform/terminal/screen_frame.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/terminal/terminal_view.h"

namespace vorlane {

struct TerminalDisplayOptions {
  TerminalOutput::Sink sink;  // where the output goes; empty: written to out_fd
  int out_fd = -1;
  int in_fd = -1;        // keys; -1: there are none (a key wait ends at once)
  int err_fd = -1;       // standard error, for host lines; -1: they are dropped
  int terminal_fd = -1;  // the terminal whose modes and size are used; -1: none
  TerminalProfile profile;
  int rows = 25, columns = 80;             // the terminal's size when terminal_fd cannot say
  std::function<uint64_t()> now_ms;        // the monotonic clock; empty: Clock::MonotonicMs
  std::function<void(unsigned)> sleep_ms;  // empty: Clock::SleepMs

  // A real terminal on these descriptors, with the profile its environment
  // gives (TERM, COLORTERM, NO_COLOR).
  static TerminalDisplayOptions ForDescriptors(int in_fd, int out_fd, int err_fd = -1);
};

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(const VideoHardware& vga, const VideoBios& bios, TerminalDisplayOptions options);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void VideoChanged(bool line_output) override;
  bool InRetrace() override { return FrameDue(); }

  void LineOutput(std::string_view cp437) override;
  void HostLine(HostStream stream, std::string_view utf8) override;
  void WaitRetrace() override;
  void WaitFrame() override;
  void ShowBeforeChange() override;
  void Idle() override { Service(); }
  void Delay(unsigned milliseconds) override;
  bool DelayUnlessKey(unsigned milliseconds) override;
  using Display::WaitKey;
  int WaitKey(int prompt_row) override;
  void Release() override;
  DisplayKind kind() const override { return DisplayKind::Terminal; }
  void AddGlyphLookAlike(std::array<uint8_t, 16> scan_lines, char32_t look_alike) override;

  bool taken_over() const { return taken_over_; }

 private:
  // What every chance to act does: sends what the terminal could not take
  // yet, takes the terminal back after a stop, and draws a frame when one is
  // due and the terminal is free.
  void Service();
  void TakeOver();
  bool FrameDue() const;
  void QueryTerminalSize();
  void ResumeAfterStop();
  // A frame now, unless the terminal has not taken the last one yet.
  void Present();
  // Waits until the terminal has taken everything; false when a break came
  // or (with a deadline) the time ran out.
  bool Drain(bool with_deadline);
  // The cursor goes where the emulated one is, or, for an end by a break
  // (the screen may be anything then: the middle of the closing show), to
  // the start of the line below the screen.
  void SendFarewell(bool below_the_screen);
  int PollIntervalMs() const;
  // The delay; with keys_cut_short a key press ends it early (true).
  bool Wait(unsigned milliseconds, bool keys_cut_short);
  bool WaitUntilDone(unsigned milliseconds, bool keys_cut_short);
  void WriteHostLine(HostStream stream, const std::string& utf8);
  void WriteHeldLines();

  const VideoHardware& vga_;
  TerminalDisplayOptions options_;
  TerminalOutput out_;
  GlyphLook look_;
  FrameEncoder encoder_;
  TerminalModes modes_;
  int terminal_rows_, terminal_columns_;

  bool taken_over_ = false;
  bool released_ = false;
  bool dirty_ = false;
  unsigned changes_since_clock_ = 0;
  uint64_t dirty_since_ms_ = 0;
  bool redraw_pending_ = false;  // the terminal is to be cleared and drawn anew
  bool resets_pending_ = false;  // modes another program may have left are reset first
  bool presented_ = false;       // a frame has been shown since take-over
  uint64_t last_frame_ms_ = 0;
  uint64_t last_retry_ms_ = 0;  // when the terminal was last offered what it had not taken
  ScreenFrameBuilder builder_;
  TerminalLayout layout_;
  TerminalFrame shown_, next_;
  int final_row_ = 0, final_column_ = 0;  // where the cursor goes at the end
  bool keys_ended_ = false;               // standard input has come to its end
  // Host lines held until the release.
  std::vector<std::pair<HostStream, std::string>> held_lines_;
  FramePeriods frame_periods_;  // the fades' pace
};

}  // namespace vorlane
