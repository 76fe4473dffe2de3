#pragma once
// The line rules shared by VORLANE.CFG and FBB's INIT.SRV: every line is
// trimmed of blanks; a trimmed line starting with "#" is a comment; a line that
// is empty after trimming is skipped like a comment; the other lines are the
// value lines, counted from 1. The file is read under I/O checking: a read
// that fails ends the run with its error, as the end of the file must not be
// taken for a file that could not be read (a half-read INIT.SRV without its
// YAPP directories would have the sort drop every label).

#include <string>

#include "platform/dos/dos_files.h"

namespace vorlane {

class ValueLineReader {
 public:
  explicit ValueLineReader(TextFile& file) : file_(file) {}

  // Reads on to the next value line. False at the end of the file; value is
  // then empty.
  bool Next(std::string& value);
  // Reads on to value line number `number` (counted from 1), skipping the value
  // lines before it. False when the file ends first.
  bool SkipTo(int number, std::string& value);

  int count() const { return count_; }
  // The lines read so far (value lines, comments and blank lines alike):
  // the number of the last one.
  int lines_read() const { return lines_read_; }

 private:
  TextFile& file_;
  int count_ = 0;
  int lines_read_ = 0;
};

}  // namespace vorlane
