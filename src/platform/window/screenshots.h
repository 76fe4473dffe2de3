#pragma once
// Screenshots of the emulated screen at the stages of a run
// (VORLANE_SCREENSHOTS=DIR): one PNG a stage, named by its place in the run
// and the stage ("1-main-screen.png", "2-final-window.png", ...), with the
// pixels the window display shows. A display that shows them itself (the
// window) gives its own; for the others the picture is rendered from the
// model, so screenshots come from every run, with any display or none.

#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/video/vga.h"

namespace vorlane {

class Screenshots {
 public:
  // folder: where the files go (made when it is missing); empty: none taken.
  explicit Screenshots(std::string folder) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  // The screen as it is now, as the stage's file. A file that cannot be
  // written is a warning on standard error (the display's host line); the
  // run goes on.
  void Take(std::string_view stage, const VideoHardware& vga, Display& display);

  // Tests: told of every file written, with the model as it was then.
  using Observer = std::function<void(const std::string& path, const VideoHardware& vga)>;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  std::string folder_;
  int taken_ = 0;
  Observer observer_;
};

}  // namespace vorlane
