#pragma once
// fbb.conf, read as the Linux FBB reads it: lines of up to 255 bytes (the
// rest of a longer line is read as a line of its own), leading white space
// skipped, "#" at the start a comment; the key is the first four characters
// of the line's first word, up to "=", compared without regard to case; the
// value runs from the first character after "=" and its white space to the
// end of the line (trailing blanks kept), or, when it starts with a quote,
// from after that quote to the last quote of the line. A line without "="
// has an empty value. Of several lines of one key the last one counts.

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct FbbConfLine {
  std::string key;  // at most four characters, as written
  std::string value;
  int line = 0;  // the line of the file, counted from 1
};

class FbbConf {
 public:
  static FbbConf Parse(std::string_view text);
  // The line that counts for a key (its first four characters, any case):
  // the last one of the file; nullptr when there is none.
  const FbbConfLine* Find(std::string_view key) const;
  const std::vector<FbbConfLine>& lines() const { return lines_; }

 private:
  std::vector<FbbConfLine> lines_;  // in the file's order
};

}  // namespace vorlane
