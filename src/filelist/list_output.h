#pragma once
// Where the lines of a list go: the list itself, under I/O checking as ever,
// and any twins that get the very same lines (the UTF-8 one in UTF-8 with
// LF). A twin is an extra: its first failed write is kept for the end of
// the run, which then leaves that twin as it was, and it is written no more;
// the list and the run go on.

#include <string>
#include <string_view>
#include <vector>

#include "filelist/list_frames.h"
#include "platform/dos/dos.h"

namespace vorlane {

class TextFile;

enum class LineEncoding { Cp437CrLf, Utf8Lf };

class ListOutput {
 public:
  // A list whose write failures end the run (the main list).
  explicit ListOutput(TextFile& list, const ListFrames& frames = Cp437Frames());
  // A list that is itself a twin: its failures are kept, as a twin's.
  static ListOutput Extra(TextFile& list, const ListFrames& frames);
  void AddTwin(TextFile& twin, LineEncoding encoding);

  const ListFrames& frames() const { return frames_; }
  // One line (CP437 text without its end) to every file: the checked one's
  // failure ends the run.
  void Line(std::string_view text);
  // The same for a line that holds a stored label's text or path: the files
  // in code page 437 get every control byte (below 20h, and 7Fh) as a blank,
  // for a DOS reader stops at a Ctrl-Z and a BEL, BS or FF acts on whatever
  // shows the list; a twin in UTF-8 gets each as its CP437 character.
  void LabelLine(std::string_view text);
  // The same without I/O checking: the checked file's error, for the footer.
  DosError LineUnchecked(std::string_view text);
  // Closes every file: the checked one's error (None when there is none).
  DosError Close();
  // The first failure of the file at index i (0: the list), None when it had none.
  DosError Failure(size_t i) const { return sinks_[i].failure; }

 private:
  struct Sink {
    TextFile* file;
    LineEncoding encoding;
    bool checked;
    DosError failure = DosError::None;
  };
  explicit ListOutput(const ListFrames& frames) : frames_(frames) {}
  DosError Write(Sink& sink, std::string_view text);

  const ListFrames& frames_;
  std::vector<Sink> sinks_;
  std::string utf8_line_;  // the UTF-8 twin's line, its buffer kept from line to line
};

}  // namespace vorlane
