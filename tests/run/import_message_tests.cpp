// Messages for FBB's import file: plain ASCII lines of at most 79
// characters, a title of at most 60, and no line of the text that FBB
// would take as the message's end.

#include "run/import_message.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorlane {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ImportMessage, LinesAsFbbTakesThem) {
  const std::string long_word(100, 'w');
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a short line as it is", "Labels: 4 read.", {"Labels: 4 read."}},
      {"wrapped at the last blank that fits, the rest indented",
       "- " + std::string(66, 'a') + " bbbbbbbb cccc",
       {"- " + std::string(66, 'a') + " bbbbbbbb", "  cccc"}},
      {"a word longer than a line is cut", long_word, {std::string(79, 'w'), "  " + std::string(21, 'w')}},
      {"CP437 beyond ASCII and control bytes", "Caf\x82\x07\x1b[2J\xB0", {"Caf?  [2J?"}},
      {"a line that would end the message", "/EX", {" /EX"}},
      {"in any case, after blanks", "  /ex and more", {"   /ex and more"}},
      {"an abort", "/ABORT", {" /ABORT"}},
      {"a path is no command", "/srv/bbs", {"/srv/bbs"}},
      {"trailing blanks go", "x   ", {"x"}},
  };
  for (const Case& c : cases) {
    ImportMessage message("SP PA3SYS", "T");
    message.Line(c.line);
    std::vector<std::string> expected = {"SP PA3SYS", "T"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("/EX");
    EXPECT_EQ(Lines(message.Text()), expected) << c.what;
  }
}

TEST(ImportMessage, TheTitleHasAtMostSixtyCharactersAndEveryLineSeventyNine) {
  ImportMessage message("SP PA3SYS", std::string(70, 't'));
  for (size_t n = 0; n < 300; n += 7) message.Line(std::string(n, 'x') + " " + std::string(n / 2, 'y'));
  const std::vector<std::string> lines = Lines(message.Text());
  EXPECT_EQ(lines[1], std::string(60, 't'));
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kImportLineWidth) << line;
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
  }
  EXPECT_EQ(lines.back(), "/EX");
}

}  // namespace
}  // namespace vorlane
