#pragma once
// The console text layer (CRT-like): line output at the cursor with scrolling,
// clear screen, 1-based cursor position, text colour and background, the
// normal attribute taken at start-up, one key press, delays, Ctrl-Break.

#include <cstdint>
#include <string_view>

#include "platform/video/bios.h"
#include "platform/display.h"
#include "platform/idle.h"
#include "platform/video/vga.h"

namespace vorlane {

class Crt {
 public:
  // idle: what every call of the layer makes first (the machine's idle
  // call; on its own, the break check).
  Crt(VideoBios& bios, Display& display, IdleCall& idle = BreakCheckOnly());

  // Start-up: a graphics mode is switched to text mode 3 (text modes 0 to 3
  // and 7 stay); the attribute under the cursor without bit 7 becomes the
  // normal attribute and the current one.
  void StartUp();

  void Write(std::string_view cp437);
  void WriteLine(std::string_view cp437 = {});
  // A line that belongs to the screen (a window's row written as a console
  // line), not a message: the same on the screen, but a display that shows
  // console lines as host text (no display) leaves it out.
  void WriteLineOnScreen(std::string_view cp437);
  // While on, every console line is written as WriteLineOnScreen writes it.
  void SetLinesOnScreenOnly(bool on) { lines_on_screen_only_ = on; }
  void ClrScr();                     // whole screen in the current attribute, cursor home
  void GotoXY(int column, int row);  // 1-based
  int WhereX() const;                // 1-based
  int WhereY() const;

  void TextColor(uint8_t colour);       // 0-15, +128 blink
  void TextBackground(uint8_t colour);  // 0-7
  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }
  uint8_t NormAttr() const { return normal_attr_; }
  void NormVideo() { attr_ = normal_attr_; }

  // One key press; -1 at the end of input, or when nothing can answer.
  // prompt_row: the 0-based row of the screen that asks for the key (-1:
  // none), which is not printed where nobody could answer it.
  int ReadKey(int prompt_row = -1);
  void Delay(unsigned milliseconds);
  // A delay that a key press cuts short (true when one did; the key is taken).
  bool DelayUnlessKey(unsigned milliseconds);

 private:
  void PutLine(std::string_view cp437);
  void PutByte(uint8_t byte);
  void NewLine();

  VideoBios& bios_;
  Display& display_;
  IdleCall& idle_;
  uint8_t attr_ = 0x07;
  uint8_t normal_attr_ = 0x07;
  bool lines_on_screen_only_ = false;
};

}  // namespace vorlane
