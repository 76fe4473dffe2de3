#include "platform/window/display_window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/clock.h"
#include "platform/console_io.h"
#include "platform/ctrl_break.h"
#include "platform/plain_text.h"
#include "platform/window/open_window.h"
#include "platform/window/sdl_library.h"

namespace vorlane {
namespace {

// The VGA's 70 frames a second, to the millisecond.
constexpr uint64_t kFrameIntervalMs = 14;
// How often the window's events are taken while the program works: often
// enough for a Ctrl-Break or a close to be noticed at once and for the
// desktop to see a window that answers.
constexpr uint64_t kEventIntervalMs = 10;
// A delay or a key wait looks at the break flag and the events this often.
constexpr unsigned kPollMs = 5;
// Like the BIOS's keyboard buffer: keys pressed beyond it are lost.
constexpr size_t kKeyBufferSize = 15;
// The largest factor a window starts with, and the room left for the
// desktop's panels and the window's frame.
constexpr int kLargestStartScale = 3;
constexpr int kDesktopRoom = 64;
constexpr uint8_t kCtrlMask = 0x1F;

constexpr const char* kTitle = "Vorlane";
constexpr const char* kTitleWaiting = "Vorlane - press a key";

// The picture of either mode with its border, which the window must hold.
constexpr int kRoomWidth = std::max(kTextPictureWidth, kGraphicsPictureWidth) + 2 * kBorderPixels;
constexpr int kRoomHeight = std::max(kTextPictureHeight, kGraphicsPictureHeight) + 2 * kBorderPixels;

bool IsModifierOnly(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_CAPSLOCK ||
         code == SDL_SCANCODE_NUMLOCKCLEAR || code == SDL_SCANCODE_SCROLLLOCK || code == SDL_SCANCODE_MODE;
}

// The first byte a PC's keyboard service gives for the key: its character,
// a control character with Ctrl, 0 for a key without one (a cursor or
// function key, whose scan code would come next).
int KeyByte(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym == SDLK_KP_ENTER ? SDLK_RETURN : key.sym;
  if (sym <= 0 || sym >= 0x80) return 0;
  const bool letter = sym >= 'a' && sym <= 'z';
  if (letter && (key.mod & KMOD_CTRL)) return sym & kCtrlMask;
  const bool upper = ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
  if (letter && upper) return sym - 'a' + 'A';
  return sym;
}

bool IsBreakKey(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0) return false;
  return key.sym == SDLK_c || key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_PAUSE;
}

bool HostVariableSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

int StartScale(const SdlLibrary& sdl) {
  SDL_Rect bounds{};
  if (sdl.SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  const int scale = std::min(bounds.w / kRoomWidth, (bounds.h - kDesktopRoom) / kRoomHeight);
  return std::clamp(scale, 1, kLargestStartScale);
}

}  // namespace

bool WindowDisplayBuilt() { return true; }

std::unique_ptr<Display> OpenWindowDisplay(const VideoHardware& vga, const Clock& clock, int out_fd, int err_fd,
                                           std::string& why) {
  return WindowDisplay::Open(vga, clock, out_fd, err_fd, why);
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const VideoHardware& vga, const Clock& clock, int out_fd, int err_fd,
                                                   std::string& why) {
  std::string missing;
  const SdlLibrary* sdl = LoadSdlLibrary(missing);
  if (sdl == nullptr) {
    why = "no window could be opened: " + missing;
    return nullptr;
  }
  // Ctrl-C and SIGTERM stay the program's own break; SDL would make them
  // a quit event of its own.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Whole factors and nothing blurred: every picture pixel a square of
  // window pixels.
  sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Without a desktop SDL would open its window off screen, where nobody
  // sees it; a video driver chosen by name (SDL_VIDEODRIVER) is taken as
  // meant.
  const bool driver_named = HostVariableSet("SDL_VIDEODRIVER");
  if (!driver_named && !HostVariableSet("DISPLAY") && !HostVariableSet("WAYLAND_DISPLAY")) {
    why = "no window could be opened: there is no desktop (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Nor is a Wayland compositor looked for where none was named: its
  // library would complain on standard error.
  if (!driver_named && !HostVariableSet("WAYLAND_DISPLAY")) sdl->SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no window could be opened: ") + sdl->SDL_GetError();
    return nullptr;
  }
  const std::string_view driver = sdl->SDL_GetCurrentVideoDriver() != nullptr ? sdl->SDL_GetCurrentVideoDriver() : "";
  if (!driver_named && (driver == "offscreen" || driver == "dummy")) {
    sdl->SDL_Quit();
    why = "no window could be opened: no desktop answered at DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }
  const int scale = StartScale(*sdl);
  SDL_Window* window = sdl->SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kRoomWidth * scale,
                                             kRoomHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window != nullptr ? sdl->SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    why = std::string("no window could be opened: ") + sdl->SDL_GetError();
    if (window != nullptr) sdl->SDL_DestroyWindow(window);
    sdl->SDL_Quit();
    return nullptr;
  }
  // Key presses are taken as keys; no input method is wanted.
  sdl->SDL_StopTextInput();
  // Shown only now: a renderer may have made the window anew for itself,
  // and the desktop sees just the one it keeps.
  sdl->SDL_ShowWindow(window);
  return std::unique_ptr<WindowDisplay>(new WindowDisplay(*sdl, vga, clock, out_fd, err_fd, window, renderer));
}

WindowDisplay::WindowDisplay(const SdlLibrary& sdl, const VideoHardware& vga, const Clock& clock, int out_fd,
                             int err_fd, SDL_Window* window, SDL_Renderer* renderer)
    : sdl_(&sdl), vga_(vga), clock_(clock), out_fd_(out_fd), err_fd_(err_fd), window_(window), renderer_(renderer) {
  blink_start_ms_ = clock_.ElapsedMs();
}

WindowDisplay::~WindowDisplay() {
  WindowDisplay::Release();  // this class's own: a class derived from it is gone by now
}

void WindowDisplay::VideoChanged(bool) {
  if (released_) return;
  // Called for every byte written: the frame comes at the program's next
  // pause (a retrace, a delay, a DOS call); only a long stream of changes
  // with no pause draws from here.
  if (!dirty_) {
    dirty_ = true;
    changes_since_clock_ = 0;
    return;
  }
  if (++changes_since_clock_ < 32) return;
  changes_since_clock_ = 0;
  Service();
}

void WindowDisplay::LineOutput(std::string_view cp437) { WriteAll(out_fd_, PlainLineToUtf8(cp437)); }

void WindowDisplay::HostLine(HostStream stream, std::string_view utf8) {
  WriteLineTo(stream == HostStream::Out ? out_fd_ : err_fd_, utf8);
}

bool WindowDisplay::FrameDue() const { return !presented_ || clock_.ElapsedMs() - last_frame_ms_ >= kFrameIntervalMs; }

BlinkPhase WindowDisplay::PhaseNow() const { return BlinkPhaseAfter(clock_.ElapsedMs() - blink_start_ms_); }

void WindowDisplay::Service() {
  if (released_) return;
  const uint64_t now = clock_.ElapsedMs();
  if (now - last_events_ms_ >= kEventIntervalMs) {
    last_events_ms_ = now;
    TakeEvents();
  }
  if (!FrameDue()) return;
  // Blinking changes the picture of a text mode on its own.
  const bool blink_moved = vga_.Mode() != kGraphicsMode && PhaseNow() != shown_phase_;
  if (dirty_ || blink_moved) Present(false);
}

void WindowDisplay::TakeEvents() {
  SDL_Event event;
  while (sdl_->SDL_PollEvent(&event)) TakeEvent(event);
}

void WindowDisplay::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestBreak();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestBreak();
      // A new size or a window uncovered: everything is drawn again.
      dirty_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if (IsBreakKey(key)) {
        RequestBreak();
      } else if (!IsModifierOnly(key.scancode) && keys_.size() < kKeyBufferSize) {
        keys_.push_back(KeyByte(key));
      }
      break;
    }
    default:
      break;
  }
}

bool WindowDisplay::Wait(unsigned milliseconds, bool keys_cut_short) {
  const uint64_t start = clock_.ElapsedMs();
  const uint64_t end = start + milliseconds;
  for (;;) {
    CheckBreak();
    Service();
    if (keys_cut_short && !keys_.empty()) {
      keys_.pop_front();
      AddWaited(clock_.ElapsedMs() - start);
      return true;
    }
    const uint64_t now = clock_.ElapsedMs();
    if (now >= end) {
      AddWaited(now - start);
      return false;
    }
    clock_.Sleep(static_cast<unsigned>(std::min<uint64_t>(end - now, kPollMs)));
  }
}

void WindowDisplay::WaitFrame() {
  Wait(frame_periods_.NextMs(), false);
  // The frame boundary itself: the screen as it stands is shown now.
  if (!released_ && dirty_) Present(false);
}

void WindowDisplay::ShowBeforeChange() {
  const uint64_t start = clock_.ElapsedMs();
  while (!released_ && dirty_ && clock_.ElapsedMs() - start <= kFrameIntervalMs) {
    CheckBreak();
    Service();
    if (dirty_) clock_.Sleep(kPollMs);
  }
  AddWaited(clock_.ElapsedMs() - start);
}

// The window can always answer: the prompt's row stays on it.
int WindowDisplay::WaitKey(int) {
  if (released_) return -1;
  SetTitle(true);
  for (;;) {
    CheckBreak();
    if (!keys_.empty()) break;
    Service();
    TakeEvents();
    if (keys_.empty()) clock_.Sleep(kPollMs);
  }
  SetTitle(false);
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowDisplay::SetTitle(bool waiting_for_key) {
  sdl_->SDL_SetWindowTitle(window_, waiting_for_key ? kTitleWaiting : kTitle);
}

std::optional<PixelImage> WindowDisplay::ShownScreen() {
  if (released_) return std::nullopt;
  TakeEvents();
  // The blinking starts again in its shown half, so the screenshot holds
  // what blinks, and the window shows the frame it was taken from.
  blink_start_ms_ = clock_.ElapsedMs();
  return Present(true);
}

std::optional<PixelImage> WindowDisplay::Present(bool read_back) {
  const BlinkPhase phase = PhaseNow();
  RenderVgaPicture(vga_, phase, picture_);
  if (texture_ == nullptr || texture_width_ != picture_.width || texture_height_ != picture_.height) {
    if (texture_ != nullptr) sdl_->SDL_DestroyTexture(texture_);
    texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, picture_.width,
                                       picture_.height);
    texture_width_ = picture_.width;
    texture_height_ = picture_.height;
  }
  int width = 0, height = 0;
  sdl_->SDL_GetRendererOutputSize(renderer_, &width, &height);
  const int scale = std::max(
      1, std::min(width / (picture_.width + 2 * kBorderPixels), height / (picture_.height + 2 * kBorderPixels)));
  const SDL_Rect picture{(width - picture_.width * scale) / 2, (height - picture_.height * scale) / 2,
                         picture_.width * scale, picture_.height * scale};
  const PixelColour border = BorderPixelColour(vga_);
  sdl_->SDL_SetRenderDrawColor(renderer_, border.red, border.green, border.blue, SDL_ALPHA_OPAQUE);
  sdl_->SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    sdl_->SDL_UpdateTexture(texture_, nullptr, picture_.pixels.data(),
                            picture_.width * static_cast<int>(sizeof(PixelColour)));
    sdl_->SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  }

  std::optional<PixelImage> shown;
  const int margin = kBorderPixels * scale;
  const SDL_Rect screen{picture.x - margin, picture.y - margin, picture.w + 2 * margin, picture.h + 2 * margin};
  if (read_back && screen.x >= 0 && screen.y >= 0 && screen.x + screen.w <= width && screen.y + screen.h <= height) {
    std::vector<PixelColour> window_pixels(static_cast<size_t>(screen.w) * screen.h);
    if (sdl_->SDL_RenderReadPixels(renderer_, &screen, SDL_PIXELFORMAT_RGB24, window_pixels.data(),
                                   screen.w * static_cast<int>(sizeof(PixelColour))) == 0) {
      // One picture pixel is a square of scale by scale window pixels.
      PixelImage image;
      image.Resize(screen.w / scale, screen.h / scale);
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          image.pixels[static_cast<size_t>(y) * image.width + x] =
              window_pixels[static_cast<size_t>(y) * scale * screen.w + static_cast<size_t>(x) * scale];
        }
      }
      shown = std::move(image);
    }
  }
  sdl_->SDL_RenderPresent(renderer_);
  presented_ = true;
  dirty_ = false;
  shown_phase_ = phase;
  last_frame_ms_ = clock_.ElapsedMs();
  return shown;
}

void WindowDisplay::Release() {
  if (released_) return;
  // The last screen, as it stood when the program ended.
  if (dirty_) Present(false);
  released_ = true;
  if (texture_ != nullptr) sdl_->SDL_DestroyTexture(texture_);
  sdl_->SDL_DestroyRenderer(renderer_);
  sdl_->SDL_DestroyWindow(window_);
  sdl_->SDL_Quit();
  texture_ = nullptr;
}

}  // namespace vorlane
