#include "platform/video/crt.h"

#include <string>

namespace vorlane {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kBell = 0x07;

bool IsTextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

}  // namespace

Crt::Crt(VideoBios& bios, Display& display, IdleCall& idle) : bios_(bios), display_(display), idle_(idle) {}

void Crt::StartUp() {
  if (!IsTextMode(bios_.GetVideoMode())) bios_.SetVideoMode(3);
  const VideoHardware& vga = bios_.vga();
  const size_t cell = (static_cast<size_t>(vga.CursorRow()) * bios_.Columns() + vga.CursorColumn()) * 2;
  normal_attr_ = vga.TextByte(cell + 1) & 0x7F;
  attr_ = normal_attr_;
}

void Crt::Write(std::string_view cp437) {
  idle_.Idle();
  VideoHardware::LineOutputScope scope(bios_.vga());
  for (char c : cp437) PutByte(static_cast<uint8_t>(c));
  if (!lines_on_screen_only_) display_.LineOutput(cp437);
}

void Crt::PutLine(std::string_view cp437) {
  for (char c : cp437) PutByte(static_cast<uint8_t>(c));
  PutByte(kCarriageReturn);
  PutByte(kLineFeed);
}

// Not line output for the display either: a screen operation like any other.
void Crt::WriteLineOnScreen(std::string_view cp437) {
  idle_.Idle();
  PutLine(cp437);
}

void Crt::WriteLine(std::string_view cp437) {
  idle_.Idle();
  VideoHardware::LineOutputScope scope(bios_.vga());
  PutLine(cp437);
  if (lines_on_screen_only_) return;
  // The host's own line end: a terminal in its usual mode turns it into CR LF,
  // and a log file gets ordinary lines.
  std::string line(cp437);
  line += '\n';
  display_.LineOutput(line);
}

void Crt::ClrScr() {
  bios_.ScrollUp(0, attr_, 0, 0, static_cast<uint8_t>(bios_.Rows() - 1), static_cast<uint8_t>(bios_.Columns() - 1));
  bios_.SetCursorPosition(0, 0, 0);
}

void Crt::GotoXY(int column, int row) {
  // Like the CRT unit, a position off the screen is ignored.
  if (column < 1 || column > bios_.Columns() || row < 1 || row > bios_.Rows()) return;
  bios_.SetCursorPosition(0, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

int Crt::WhereX() const { return bios_.vga().CursorColumn() + 1; }

int Crt::WhereY() const { return bios_.vga().CursorRow() + 1; }

void Crt::TextColor(uint8_t colour) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (colour & 0x8F)); }

void Crt::TextBackground(uint8_t colour) { attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4)); }

int Crt::ReadKey(int prompt_row) {
  idle_.Idle();
  return display_.WaitKey(prompt_row);
}

void Crt::Delay(unsigned milliseconds) {
  idle_.Idle();
  display_.Delay(milliseconds);
}

bool Crt::DelayUnlessKey(unsigned milliseconds) {
  idle_.Idle();
  return display_.DelayUnlessKey(milliseconds);
}

// The console's cursor is the BIOS cursor, so a WriteAt or a GotoXY between
// two lines moves where the next line goes, as on the PC.
void Crt::PutByte(uint8_t byte) {
  VideoHardware& vga = bios_.vga();
  int row = vga.CursorRow(), column = vga.CursorColumn();
  switch (byte) {
    case kCarriageReturn:
      column = 0;
      break;
    case kLineFeed:
      NewLine();
      row = vga.CursorRow();
      break;
    case kBackspace:
      if (column > 0) --column;
      break;
    case kBell:
      return;
    default:
      if (bios_.InTextMode()) {
        const size_t cell = (static_cast<size_t>(row) * bios_.Columns() + column) * 2;
        vga.SetTextByte(cell, byte);
        vga.SetTextByte(cell + 1, attr_);
      } else {
        bios_.WriteCharAttr(byte, attr_, 1);
      }
      if (++column == bios_.Columns()) {
        column = 0;
        NewLine();
        row = vga.CursorRow();
      }
      break;
  }
  vga.SetCursorPosition(row, column);
}

// Down one row; on the last row the whole screen moves up and the new row is
// blank in the current attribute.
void Crt::NewLine() {
  VideoHardware& vga = bios_.vga();
  const int last_row = bios_.Rows() - 1;
  if (vga.CursorRow() < last_row) {
    vga.SetCursorPosition(vga.CursorRow() + 1, vga.CursorColumn());
    return;
  }
  bios_.ScrollUp(1, attr_, 0, 0, static_cast<uint8_t>(last_row), static_cast<uint8_t>(bios_.Columns() - 1));
  vga.SetCursorPosition(last_row, vga.CursorColumn());
}

}  // namespace vorlane
