#pragma once
// No display: a batch or cron run. Nothing waits for time or retrace; plain
// console lines (the program's messages) go to standard error, so that a
// successful run says nothing and `>/dev/null` keeps every failure; a key
// wait first prints what the text screen says, so that a message shown
// before it is readable in a log, and waits only when a terminal on standard
// input can answer it.

#include "platform/display.h"

namespace vorlane {

class NoneDisplay : public Display {
 public:
  NoneDisplay(const VideoHardware& vga, int in_fd, int out_fd, int err_fd)
      : vga_(vga), in_fd_(in_fd), out_fd_(out_fd), err_fd_(err_fd) {}

  void VideoChanged(bool) override {}
  // Every 64th look falls into a retrace: a writer that waits for one gets
  // its turn now and then, and never holds up the run.
  bool InRetrace() override { return ++retrace_looks_ % 64 == 0; }

  void LineOutput(std::string_view cp437) override;
  void HostLine(HostStream stream, std::string_view utf8) override;
  void WaitRetrace() override {}
  void WaitFrame() override {}
  void ShowBeforeChange() override {}
  void Idle() override {}
  void Delay(unsigned) override {}
  bool DelayUnlessKey(unsigned) override { return false; }
  using Display::WaitKey;
  int WaitKey(int prompt_row) override;
  void Release() override {}
  DisplayKind kind() const override { return DisplayKind::None; }
  // Only the console lines go out as they are written; the screen itself
  // is printed only as it stands when a key is waited for.
  bool ScreenSeen() const override { return false; }
  void AddGlyphLookAlike(std::array<uint8_t, 16>, char32_t) override {}

 private:
  const VideoHardware& vga_;
  int in_fd_, out_fd_, err_fd_;
  unsigned retrace_looks_ = 0;
};

}  // namespace vorlane
