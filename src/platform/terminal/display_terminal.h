#pragma once
// The terminal display: the emulated screen drawn on the host terminal with
// ECMA-48 output. Until the program's first screen operation that is not a
// plain console line, the terminal is left alone and lines are ordinary
// terminal lines; from then on the emulated 80x25 (80x30) screen stands at the
// terminal's top left, redrawn where it changed at most about 60 times a
// second.

#include <signal.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/glyph_look.h"
#include "platform/terminal/screen_frame.h"
#include "platform/terminal/terminal_io.h"

namespace vorlane {

struct TerminalDisplayOptions {
  OutputBuffer::Sink sink;  // where the output goes; empty: written to out_fd
  int out_fd = -1;
  int in_fd = -1;        // keys; -1: there are none (a key wait ends at once)
  int terminal_fd = -1;  // the terminal whose modes and size are used; -1: none
  bool true_colour = false;
  int rows = 25, columns = 80;             // the terminal's size when terminal_fd cannot say
  std::function<uint64_t()> now_ms;        // the monotonic clock; empty: Clock::MonotonicMs
  std::function<void(unsigned)> sleep_ms;  // empty: Clock::SleepMs

  // A real terminal on these descriptors; COLORTERM says whether it has
  // 24-bit colour.
  static TerminalDisplayOptions ForDescriptors(int in_fd, int out_fd);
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
  void WaitRetrace() override;
  void Delay(unsigned milliseconds) override;
  int WaitKey() override;
  void Release() override;
  DisplayKind kind() const override { return DisplayKind::Terminal; }
  void AddGlyphLookAlike(std::array<uint8_t, 16> scan_lines, char32_t look_alike) override;

  bool taken_over() const { return taken_over_; }

 private:
  void TakeOver();
  bool FrameDue() const;
  void QueryTerminalSize();
  void Present();
  int ReadKeyByte();

  const VideoHardware& vga_;
  TerminalDisplayOptions options_;
  OutputBuffer out_;
  GlyphLook look_;
  FrameEncoder encoder_;
  TerminalModes modes_;
  int terminal_rows_, terminal_columns_;

  bool taken_over_ = false;
  bool released_ = false;
  bool dirty_ = false;
  bool clear_pending_ = false;  // the terminal is to be cleared before the next frame
  bool presented_ = false;      // a frame has been shown since take-over
  uint64_t last_frame_ms_ = 0;
  ScreenFrame shown_, next_;

  bool resize_handler_installed_ = false;
  struct sigaction previous_resize_action_ {};
};

}  // namespace vorlane
