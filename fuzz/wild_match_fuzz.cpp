// libFuzzer target: any pattern against any name (the input split at its
// first NUL). WildMatch never reads beyond either text; "*.*" matches every
// name, every text matches itself, and letter case never matters.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "describe/wild_match.h"

namespace {

std::string UpCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view pattern = input.substr(0, split);
  const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const bool matches = vorlane::WildMatch(pattern, name);
  if (!vorlane::WildMatch("*.*", name)) abort();
  if (!vorlane::WildMatch(pattern, pattern) || !vorlane::WildMatch(name, name)) abort();
  if (vorlane::WildMatch(UpCase(pattern), UpCase(name)) != matches) abort();
  return 0;
}
