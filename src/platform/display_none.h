#pragma once
// No display: a batch or cron run. Plain console lines go to standard output,
// nothing waits for time or retrace, and a key wait first prints what the text
// screen says, so that a message shown before it is readable in a log.

#include "platform/display.h"

namespace vorlane {

class NoneDisplay : public Display {
 public:
  NoneDisplay(const VideoHardware& vga, int in_fd, int out_fd);

  void VideoChanged(bool) override {}
  // Every 64th look falls into a retrace: a writer that waits for one gets
  // its turn now and then, and never holds up the run.
  bool InRetrace() override { return ++retrace_looks_ % 64 == 0; }

  void LineOutput(std::string_view cp437) override;
  void WaitRetrace() override {}
  void Idle() override {}
  void Delay(unsigned) override {}
  int WaitKey() override;
  void Release() override {}
  DisplayKind kind() const override { return DisplayKind::None; }
  bool ScreenSeen() const override { return output_kept_; }
  void AddGlyphLookAlike(std::array<uint8_t, 16>, char32_t) override {}

 private:
  const VideoHardware& vga_;
  int in_fd_, out_fd_;
  bool output_kept_;  // standard output is not the null device
  unsigned retrace_looks_ = 0;
};

}  // namespace vorlane
