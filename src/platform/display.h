#pragma once
// Where the emulated screen is shown. A display reads the video hardware model
// and is told of its changes; the model knows nothing of it.
//
// None (batch and cron runs): no delays, no retrace waits; plain console lines
// (the program's messages) go to standard error; a key wait prints the
// non-blank rows of the emulated text screen there and takes one key press of
// standard input when that is a terminal, and none when nothing could answer.
// Terminal: takes over the terminal at the first screen change that is not
// plain line output and renders the emulated screen there.
// Window (only when asked for): the emulated VGA in a desktop window.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/video/bios.h"
#include "platform/video/vga.h"
#include "platform/window/vga_picture.h"

namespace vorlane {

enum class DisplayKind { None, Terminal, Window };

// The host's two output streams, for lines outside the emulated screen.
enum class HostStream { Out, Err };

class Display : public VideoListener {
 public:
  // Plain console output (CP437 bytes), shown in UTF-8: on the terminal while
  // the display has not taken over (standard output); with no display on
  // standard error, where a batch run's messages belong. CR, LF and BS keep
  // their meaning, a bell is dropped, every other byte is shown as its CP437
  // glyph.
  virtual void LineOutput(std::string_view cp437) = 0;
  // A line of host text (UTF-8, without its line end) outside the emulated
  // screen: a progress line of --verbose, a warning, what went wrong and
  // where. No display and the window display write it at once; a terminal
  // display, which owns the terminal until the end, keeps it until its
  // release and writes it then, below the last screen.
  virtual void HostLine(HostStream stream, std::string_view utf8) = 0;
  // WaitRetrace as the work loops have it: presents pending changes
  // (rate-limited) and returns, so that no loop waits for frames.
  virtual void WaitRetrace() = 0;
  // WaitRetrace as the fades have it: waits for the next frame boundary of
  // the VGA (platform/frame_periods.h), one frame period on the machine's
  // clock from the call, and shows the screen as it stands there; a fade
  // then lasts as long as on the PC. Nothing with no display.
  virtual void WaitFrame() = 0;
  // What the screen shows is about to be taken away (a window closes): its
  // changes that no frame has shown yet are shown first, as soon as a frame
  // is due, so that they stand for a frame at least. Waits a frame period
  // at most; nothing when every change has been shown, or with no display.
  virtual void ShowBeforeChange() = 0;
  // The display's share of the machine's idle call (platform/idle.h), at
  // every DOS and console call: the work that has come due while the
  // program works without touching the screen.
  virtual void Idle() = 0;
  // The console layer's delay: nothing with no display.
  virtual void Delay(unsigned milliseconds) = 0;
  // The console layer's delay that a key press cuts short (the key is taken):
  // true when one did. Nothing with no display, like Delay.
  virtual bool DelayUnlessKey(unsigned milliseconds) = 0;
  // One key press: its first byte, or -1 at the end of input. The rest of a
  // key of several bytes (a cursor or function key's escape sequence, a
  // UTF-8 letter) is taken with it. prompt_row is the screen row that asks
  // for the key (-1: none), which a display that has nothing to answer the
  // wait with leaves out of what it prints.
  virtual int WaitKey(int prompt_row) = 0;
  int WaitKey() { return WaitKey(-1); }
  // The end of the program: presents the last screen, leaves it standing with
  // the terminal cursor at the emulated cursor and restores the terminal.
  // Safe to call more than once.
  virtual void Release() = 0;
  virtual DisplayKind kind() const = 0;
  // Whether what is written on the emulated screen reaches anyone as it is
  // written: a terminal or a window shows it; no display shows only its
  // console lines (the screen is printed only as it stands at a key wait).
  // A drawing that is gone again before anything could show it (a line in
  // a window that is closed later) may then be left out.
  virtual bool ScreenSeen() const { return true; }
  // A glyph of the program's own font and the Unicode character a display
  // without a loadable font shows for it.
  virtual void AddGlyphLookAlike(std::array<uint8_t, 16> scan_lines, char32_t look_alike) = 0;
  // The screen as the display shows it now, its border kBorderPixels wide,
  // one pixel a picture pixel: what a screenshot holds. nullopt for a
  // display that shows no pixels of its own (the screenshot is then
  // rendered from the model).
  virtual std::optional<PixelImage> ShownScreen() { return std::nullopt; }

  // The time spent in the display's deliberate waits so far (its delays,
  // frame periods and the wait for a frame before a change), in
  // milliseconds: time the run's work did not need.
  uint64_t waited_ms() const { return waited_ms_; }

 protected:
  void AddWaited(uint64_t milliseconds) { waited_ms_ += milliseconds; }

 private:
  uint64_t waited_ms_ = 0;
};

// The display for this run: VORLANE_DISPLAY=terminal, none or window forces
// one; otherwise a terminal display when out_fd is a terminal whose TERM
// names a type that can be addressed (not unset, empty or "dumb"). The window
// is never chosen unless asked for.
DisplayKind ChooseDisplayKind(int out_fd);

// The display of that kind, waiting and pacing its frames by the clock
// (which outlives it). A window display that cannot be had (a build without
// SDL2, no desktop to open it on) is said on standard error, and the run
// goes on with no display.
std::unique_ptr<Display> MakeDisplay(DisplayKind kind, VideoHardware& vga, const VideoBios& bios, const Clock& clock,
                                     int in_fd, int out_fd, int err_fd = -1);

}  // namespace vorlane
