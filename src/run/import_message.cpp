#include "run/import_message.h"

#include <cstdint>

#include "platform/cp437.h"

namespace vorlane {
namespace {

// FBB takes a line of the text that starts so as a command to it.
bool EndsTheMessage(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  if (start >= line.size() || line[start] != '/') return false;
  std::string word;
  for (size_t i = start + 1; i < line.size() && line[i] != ' '; ++i) {
    word += AsciiUpper(line[i]);
  }
  return word.starts_with("EX") || word.starts_with("AB");
}

}  // namespace

std::string PlainAscii(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
      c = ' ';
    } else if (byte >= 0x80) {
      c = '?';
    }
  }
  return out;
}

ImportMessage::ImportMessage(std::string_view s_line, std::string_view title) {
  std::string s = PlainAscii(s_line);
  if (s.size() > kImportLineWidth) s.resize(kImportLineWidth);
  text_ = s + "\n";
  std::string t = PlainAscii(title);
  if (t.size() > kImportTitleWidth) t.resize(kImportTitleWidth);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  text_ += t + "\n";
}

void ImportMessage::Put(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (EndsTheMessage(line)) line.insert(0, 1, ' ');
  if (line.size() > kImportLineWidth) line.resize(kImportLineWidth);
  text_ += line + "\n";
}

void ImportMessage::Line(std::string_view cp437, size_t indent) {
  std::string rest = PlainAscii(cp437);
  if (indent > kImportLineWidth / 2) indent = kImportLineWidth / 2;
  std::string prefix;
  while (prefix.size() + rest.size() > kImportLineWidth) {
    const size_t room = kImportLineWidth - prefix.size();
    size_t cut = rest.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room;
    Put(prefix + rest.substr(0, cut));
    size_t next = cut;
    while (next < rest.size() && rest[next] == ' ') ++next;
    rest.erase(0, next);
    prefix.assign(indent, ' ');
  }
  Put(prefix + rest);
}

std::string ImportMessage::Text(std::string_view line_end) const {
  const std::string lines = text_ + "/EX\n";
  if (line_end == "\n") return lines;
  std::string out;
  out.reserve(lines.size() + lines.size() / 16);
  for (const char c : lines) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vorlane
