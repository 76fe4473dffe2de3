#include "filelist/list_output.h"

#include <algorithm>

#include "describe/control_bytes.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "filelist/extra_text.h"

namespace vorlane {

ListOutput::ListOutput(TextFile& list, const ListFrames& frames) : frames_(frames) {
  sinks_.push_back({&list, LineEncoding::Cp437CrLf, true});
}

ListOutput ListOutput::Extra(TextFile& list, const ListFrames& frames) {
  ListOutput output(frames);
  output.sinks_.push_back({&list, LineEncoding::Cp437CrLf, false});
  return output;
}

void ListOutput::AddTwin(TextFile& twin, LineEncoding encoding) { sinks_.push_back({&twin, encoding, false}); }

DosError ListOutput::Write(Sink& sink, std::string_view text) {
  if (sink.failure != DosError::None) return sink.failure;
  DosError error;
  if (sink.encoding == LineEncoding::Utf8Lf) {
    // The line holds no CR, LF or ESC by now (the writers saw to that).
    utf8_line_.clear();
    AppendListTextAsUtf8(utf8_line_, text);
    utf8_line_ += '\n';
    error = sink.file->Write(utf8_line_);
  } else {
    error = sink.file->WriteLine(text);
  }
  if (!sink.checked) sink.failure = error;
  return error;
}

void ListOutput::Line(std::string_view text) {
  for (Sink& sink : sinks_) {
    const DosError error = Write(sink, text);
    if (sink.checked) CheckIo(error);
  }
}

void ListOutput::LabelLine(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), IsControlByte)) {
    Line(text);
    return;
  }
  const std::string blanked = WithControlBytesBlanked(text);
  for (Sink& sink : sinks_) {
    const DosError error = Write(sink, sink.encoding == LineEncoding::Cp437CrLf ? std::string_view(blanked) : text);
    if (sink.checked) CheckIo(error);
  }
}

DosError ListOutput::LineUnchecked(std::string_view text) {
  DosError checked = DosError::None;
  for (Sink& sink : sinks_) {
    const DosError error = Write(sink, text);
    if (sink.checked) checked = error;
  }
  return checked;
}

DosError ListOutput::Close() {
  DosError checked = DosError::None;
  for (Sink& sink : sinks_) {
    const DosError error = sink.checked || sink.file->IsOpen() ? sink.file->Close() : DosError::None;
    if (sink.checked) {
      checked = error;
    } else if (sink.failure == DosError::None) {
      sink.failure = error;
    }
  }
  return checked;
}

}  // namespace vorlane
