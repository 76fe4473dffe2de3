#pragma once
// The line rules shared by VORLANE.CFG and FBB's INIT.SRV: every line is
// trimmed of blanks; a trimmed line starting with "#" is a comment; a line that
// is empty after trimming is skipped like a comment; the other lines are the
// value lines, counted from 1. The file is read under I/O checking: a read
// that fails ends the run with its error, as the end of the file must not be
// taken for a file that could not be read (a half-read INIT.SRV without its
// YAPP directories would have the sort drop every label).
//
// An editor on Windows may put a UTF-8 byte-order mark (EF BB BF) in front
// of the first line. No DOS tool wrote one, and read as CP437 it would turn a
// first comment into a value and shift every value after it, so it is
// skipped; the reader says it met one, for the caller's warning.

#include <string>
#include <string_view>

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
  // Whether the first line began with a UTF-8 byte-order mark (skipped).
  bool byte_order_mark() const { return byte_order_mark_; }

  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

 private:
  TextFile& file_;
  int count_ = 0;
  int lines_read_ = 0;
  bool byte_order_mark_ = false;
};

// The warning for a file whose byte-order mark was skipped.
std::string ByteOrderMarkWarning(std::string_view path);

}  // namespace vorlane
