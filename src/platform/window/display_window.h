#pragma once
// The window display: the emulated VGA in a desktop window (SDL2), pixel for
// pixel as the card would send it to its monitor (vga_picture.h), scaled by
// the largest whole factor that fits the window, the border colour around it.
// Frames come at most at the VGA's 70 Hz, when the screen changed or its
// blinking moved on. Keys pressed in the window are the emulated keyboard's;
// Ctrl-C or Ctrl-Break there, and closing the window, are a Ctrl-Break.
// Plain console lines also go to standard output, so that the terminal the
// program was started from keeps its messages; host lines go at once to the
// stream they ask for, since the window leaves that terminal alone. A key
// pressed in the window cuts short a delay that keys may cut.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/frame_periods.h"
#include "platform/window/vga_picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace vorlane {

struct SdlLibrary;

class WindowDisplay : public Display {
 public:
  // nullptr with the reason when no window can be opened.
  static std::unique_ptr<WindowDisplay> Open(const VideoHardware& vga, const Clock& clock, int out_fd, int err_fd,
                                             std::string& why);
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  void VideoChanged(bool line_output) override;
  bool InRetrace() override { return FrameDue(); }

  void LineOutput(std::string_view cp437) override;
  void HostLine(HostStream stream, std::string_view utf8) override;
  void WaitRetrace() override { Service(); }
  void WaitFrame() override;
  void ShowBeforeChange() override;
  void Idle() override { Service(); }
  void Delay(unsigned milliseconds) override { Wait(milliseconds, false); }
  bool DelayUnlessKey(unsigned milliseconds) override { return Wait(milliseconds, true); }
  using Display::WaitKey;
  int WaitKey(int prompt_row) override;
  void Release() override;
  DisplayKind kind() const override { return DisplayKind::Window; }
  void AddGlyphLookAlike(std::array<uint8_t, 16>, char32_t) override {}
  std::optional<PixelImage> ShownScreen() override;

 private:
  WindowDisplay(const SdlLibrary& sdl, const VideoHardware& vga, const Clock& clock, int out_fd, int err_fd,
                SDL_Window* window, SDL_Renderer* renderer);
  // What every chance to act does: takes the window's events, and shows a
  // frame when one is due and something is to be seen.
  void Service();
  void TakeEvents();
  void TakeEvent(const SDL_Event& event);
  bool FrameDue() const;
  // The delay; with keys_cut_short a key pressed in the window ends it
  // early (true), the key taken.
  bool Wait(unsigned milliseconds, bool keys_cut_short);
  BlinkPhase PhaseNow() const;
  // Draws the model as it is now and shows it; with read_back, also gives
  // what the window shows of it (picture and border at one window pixel a
  // picture pixel), nullopt when the window is too small to hold that.
  std::optional<PixelImage> Present(bool read_back);
  void SetTitle(bool waiting_for_key);

  const SdlLibrary* sdl_;
  const VideoHardware& vga_;
  const Clock& clock_;
  int out_fd_;
  int err_fd_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  PixelImage picture_;

  bool released_ = false;
  bool dirty_ = true;
  unsigned changes_since_clock_ = 0;
  uint64_t last_frame_ms_ = 0;
  uint64_t last_events_ms_ = 0;
  uint64_t blink_start_ms_ = 0;
  bool presented_ = false;
  BlinkPhase shown_phase_;
  std::deque<int> keys_;        // pressed and not yet taken by a key wait
  FramePeriods frame_periods_;  // the fades' pace
};

}  // namespace vorlane
