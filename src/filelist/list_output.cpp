#include "filelist/list_output.h"

#include <algorithm>

#include "describe/control_bytes.h"
#include "filelist/extra_text.h"
#include "filelist/list_sink.h"
#include "platform/exit.h"

namespace vorlane {

DosError ListOutput::LineUnchecked(std::string_view text) {
  if (failure_ != DosError::None) return failure_;
  DosError error;
  if (encoding_ == LineEncoding::Utf8Lf) {
    // The line holds no CR, LF or ESC by now (the writers saw to that).
    utf8_line_.clear();
    AppendListTextAsUtf8(utf8_line_, text);
    utf8_line_ += '\n';
    error = sink_.Write(utf8_line_);
  } else {
    error = sink_.Write(text);
    if (error == DosError::None) error = sink_.Write("\r\n");
  }
  if (!checked_) failure_ = error;
  return error;
}

void ListOutput::Line(std::string_view text) {
  const DosError error = LineUnchecked(text);
  if (checked_) CheckIo(error);
}

void ListOutput::LabelLine(std::string_view text) {
  if (encoding_ == LineEncoding::Utf8Lf || std::none_of(text.begin(), text.end(), IsControlByte)) {
    Line(text);
    return;
  }
  Line(WithControlBytesBlanked(text));
}

DosError ListOutput::Close() {
  const DosError error = sink_.Close();
  if (!checked_ && failure_ == DosError::None) failure_ = error;
  return error;
}

}  // namespace vorlane
