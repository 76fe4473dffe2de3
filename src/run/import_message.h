#pragma once
// A message for FBB's import file, as FBB's own programs write one: the S
// line ("SP PA3SYS", "SB FILES@WW"), the title, the text, and "/EX" on a
// line of its own. Every line is plain ASCII of at most 79 characters, so a
// user reads it on any terminal over any link: a CP437 character beyond
// ASCII becomes '?', a control byte a blank, and a longer line is wrapped
// at a blank (or cut where it has none), its further lines indented. No
// line of the text can end the message early ("/EX", "/ABORT").

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane {

inline constexpr size_t kImportLineWidth = 79;
inline constexpr size_t kImportTitleWidth = 60;

// A CP437 text as plain ASCII.
std::string PlainAscii(std::string_view cp437);

class ImportMessage {
 public:
  // s_line: "SP CALL" or "SB TO@ROUTE"; the title is cut to its 60 characters.
  ImportMessage(std::string_view s_line, std::string_view title);
  // A line of the text (CP437), wrapped as above; its further lines start
  // with `indent` blanks.
  void Line(std::string_view cp437, size_t indent = 2);
  // The whole message, each line ending in line_end ("\r\n" for the DOS
  // FBB's MAIL.IN, "\n" on the Linux FBB), "/EX" last.
  std::string Text(std::string_view line_end = "\n") const;

 private:
  void Put(std::string line);
  std::string text_;
};

}  // namespace vorlane
