#pragma once
// A terminal for tests: bytes fed into libvterm, read back as the cells,
// colours, blink and cursor a terminal user would see.

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace vorlane::testing {

struct VtermColour {
  bool indexed = false;     // a palette index (then index) or 24-bit (then red, green, blue)
  bool is_default = false;  // never set by the output
  int index = -1;
  uint8_t red = 0, green = 0, blue = 0;
};

class VtermScreen {
 public:
  // CursorShape() values, as libvterm numbers them.
  static constexpr int kBlockCursor = 1, kUnderlineCursor = 2, kBarCursor = 3;

  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  char32_t Character(int row, int column) const;  // U' ' for an empty cell
  // One row as UTF-8, trailing blanks cut.
  std::string RowText(int row) const;
  VtermColour Foreground(int row, int column) const;
  VtermColour Background(int row, int column) const;
  bool Blink(int row, int column) const;
  bool Bold(int row, int column) const;
  bool Reverse(int row, int column) const;

  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursor_visible_; }
  int CursorShape() const { return cursor_shape_; }
  bool CursorBlinks() const { return cursor_blink_; }
  bool AltScreen() const { return alt_screen_; }
  int Bells() const { return bells_; }

 private:
  static int OnTermProp(int prop, const void* value, void* user);

  int rows_, columns_;
  VTerm* vterm_;
  VTermScreen* screen_;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
  bool cursor_blink_ = false;
  bool alt_screen_ = false;
  int bells_ = 0;
};

}  // namespace vorlane::testing
