/*
 * Wraps a libvterm terminal: Feed passes bytes to its parser, and the readers fetch cells from its
 * screen layer on demand. Cursor visibility, shape and blink, the alternate screen and the bell
 * count are instead collected through callbacks while bytes are parsed, and kept in the object.
 * The cursor position comes from the state layer at each call.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace vorlane::testing {
namespace {

VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
  return cell;
}

VtermColour ToColour(const VTermColor& colour) {
  VtermColour out;
  // One helper serves foregrounds and backgrounds, so either default flag counts. The flag is
  // separate from the colour's kind, and the index or the RGB values are filled in as well.
  out.is_default = VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour);
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    out.indexed = true;
    out.index = colour.indexed.idx;
  } else {
    out.red = colour.rgb.red;
    out.green = colour.rgb.green;
    out.blue = colour.rgb.blue;
  }
  return out;
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table, so it must outlive the constructor. It can be shared
  // by all screens because each registers itself as the user pointer.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      return VtermScreen::OnTermProp(static_cast<int>(prop), value, user);
    };
    c.bell = [](void* user) {
      ++static_cast<VtermScreen*>(user)->bells_;
      return 1;
    };
    return c;
  }();
  // Registered before the reset, so that the cursor properties the reset sets already reach
  // OnTermProp.
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

// Freeing the terminal also frees the screen obtained from it, so screen_ needs no release of its
// own.
VtermScreen::~VtermScreen() { vterm_free(vterm_); }

// The parameters are plain int and void pointers so that the header does without vterm.h; they are
// cast back here. Returning 1 tells libvterm the property was handled.
int VtermScreen::OnTermProp(int prop, const void* value, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  const auto* v = static_cast<const VTermValue*>(value);
  switch (static_cast<VTermProp>(prop)) {
    case VTERM_PROP_CURSORVISIBLE:
      self->cursor_visible_ = v->boolean;
      break;
    case VTERM_PROP_CURSORSHAPE:
      self->cursor_shape_ = v->number;
      break;
    case VTERM_PROP_CURSORBLINK:
      self->cursor_blink_ = v->boolean;
      break;
    case VTERM_PROP_ALTSCREEN:
      self->alt_screen_ = v->boolean;
      break;
    default:
      break;
  }
  return 1;
}

// The parser keeps its state between calls, so an escape sequence may be split over two feeds.
void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

char32_t VtermScreen::Character(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  // A cell that holds no character has 0 here. Only the first code point is returned, without any
  // combining marks.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string VtermScreen::RowText(int row) const {
  std::u32string text;
  for (int column = 0; column < columns_; ++column) text += Character(row, column);
  const size_t end = text.find_last_not_of(U' ');
  // For "  ab  " the last non-blank is at 3, so 4 characters stay; a blank row gives npos and
  // becomes empty.
  text.resize(end == std::u32string::npos ? 0 : end + 1);
  std::string out;
  for (char32_t ch : text) AppendUtf8(out, ch);
  return out;
}

VtermColour VtermScreen::Foreground(int row, int column) const { return ToColour(CellAt(screen_, row, column).fg); }

VtermColour VtermScreen::Background(int row, int column) const { return ToColour(CellAt(screen_, row, column).bg); }

bool VtermScreen::Blink(int row, int column) const { return CellAt(screen_, row, column).attrs.blink != 0; }

bool VtermScreen::Bold(int row, int column) const { return CellAt(screen_, row, column).attrs.bold != 0; }

bool VtermScreen::Reverse(int row, int column) const { return CellAt(screen_, row, column).attrs.reverse != 0; }

int VtermScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row;
}

int VtermScreen::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col;
}

}  // namespace vorlane::testing
