#include "config/fbb_conf.h"

#include <algorithm>

namespace vorlane {
namespace {

// The Linux FBB reads the file with a buffer of 256 bytes: a longer line
// comes in pieces of 255, and each piece is read as a line.
constexpr size_t kPiece = 255;
constexpr size_t kKeyLength = 4;

// The C library's classes in the C locale, which the Linux FBB runs in:
// bytes from 80h on are neither blank nor printable.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsGraph(char c) { return c > ' ' && c < '\x7F'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first four characters of both, without regard to case; a shorter key
// matches only a key of its own length.
bool SameKey(std::string_view wanted, std::string_view key) {
  for (size_t i = 0; i < kKeyLength; ++i) {
    const char a = i < wanted.size() ? Lower(wanted[i]) : '\0';
    const char b = i < key.size() ? Lower(key[i]) : '\0';
    if (a != b) return false;
    if (a == '\0') return true;
  }
  return true;
}

// One piece as the Linux FBB reads it; false for a comment or an empty one.
bool ParsePiece(std::string_view piece, int number, FbbConfLine& out) {
  // It takes each piece as a C string: a NUL byte ends it.
  piece = piece.substr(0, piece.find('\0'));
  size_t at = 0;
  while (at < piece.size() && IsSpace(piece[at])) ++at;
  if (at == piece.size() || piece[at] == '#') return false;
  // Only the line end itself is cut: a carriage return before it stays.
  if (piece.back() == '\n') piece.remove_suffix(1);

  out = FbbConfLine{};
  out.line = number;
  // The key: the first four characters of the word; the word ends at a
  // blank, or just before an "=" that follows one of its characters.
  while (at < piece.size() && IsGraph(piece[at])) {
    if (out.key.size() < kKeyLength) out.key += piece[at];
    ++at;
    if (at < piece.size() && piece[at] == '=') break;
  }
  const size_t equals = piece.find('=', at);
  if (equals == std::string_view::npos) return true;  // no value: an empty one
  at = equals + 1;
  while (at < piece.size() && IsSpace(piece[at])) ++at;
  std::string_view value = piece.substr(at);
  if (!value.empty() && value.front() == '"') {
    value.remove_prefix(1);
    if (const size_t quote = value.rfind('"'); quote != std::string_view::npos) value = value.substr(0, quote);
  }
  out.value = std::string(value);
  return true;
}

}  // namespace

FbbConf FbbConf::Parse(std::string_view text) {
  FbbConf conf;
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    while (!line.empty()) {
      const std::string_view piece = line.substr(0, std::min(kPiece, line.size()));
      line.remove_prefix(piece.size());
      FbbConfLine parsed;
      if (ParsePiece(piece, number, parsed)) conf.lines_.push_back(std::move(parsed));
    }
  }
  return conf;
}

const FbbConfLine* FbbConf::Find(std::string_view key) const {
  const auto found =
      std::find_if(lines_.rbegin(), lines_.rend(), [&](const FbbConfLine& line) { return SameKey(key, line.key); });
  return found == lines_.rend() ? nullptr : &*found;
}

}  // namespace vorlane
