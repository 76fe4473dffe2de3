#pragma once
// Where the lines of a text list go: one sink, in code page 437 with CR LF
// or in UTF-8 with LF. The main list's writes are checked (a failure ends
// the run, as I/O checking does); any other list is an extra: its first
// failed write is kept for the end of the run, which then leaves that list
// as it was, and it is written no more; the main list and the run go on.

#include <string>
#include <string_view>

#include "filelist/list_frames.h"
#include "platform/dos/dos.h"

namespace vorlane {

class ListSink;

enum class LineEncoding { Cp437CrLf, Utf8Lf };
enum class ListChecks { EndTheRun, KeepTheFailure };

class ListOutput {
 public:
  ListOutput(ListSink& sink, LineEncoding encoding, ListChecks checks)
      : sink_(sink), encoding_(encoding), checked_(checks == ListChecks::EndTheRun) {}

  const ListFrames& frames() const { return *frames_; }
  void UseFrames(const ListFrames& frames) { frames_ = &frames; }
  bool checked() const { return checked_; }
  // One line (CP437 text without its end): a checked list's failure ends the run.
  void Line(std::string_view text);
  // The same for a line that holds a stored label's text or path: the lists
  // in code page 437 get every control byte (below 20h, and 7Fh) as a blank,
  // for a DOS reader stops at a Ctrl-Z and a BEL, BS or FF acts on whatever
  // shows the list; a list in UTF-8 gets each as its CP437 character.
  void LabelLine(std::string_view text);
  // The same without I/O checking: the write's error, for the footer.
  DosError LineUnchecked(std::string_view text);
  // Closes the sink: its error (None when there is none).
  DosError Close();
  // The first failure of an unchecked list, None when it had none.
  DosError Failure() const { return failure_; }

 private:
  ListSink& sink_;
  const LineEncoding encoding_;
  const bool checked_;
  const ListFrames* frames_ = &Cp437Frames();
  DosError failure_ = DosError::None;
  std::string utf8_line_;  // a UTF-8 line, its buffer kept from line to line
};

}  // namespace vorlane
