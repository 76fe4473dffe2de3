// libFuzzer target: any bytes as the first line of a 7plus part, error
// report or correction file, and the first bytes of the file name as its
// extension. A description is at most 40 characters, holds no control
// byte (no NUL either), and starts with "7plus ".

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "describe/control_bytes.h"
#include "describe/seven_plus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\n');
  const std::string_view name = split == std::string_view::npos ? std::string_view("PROG.P01") : bytes.substr(0, split);
  const std::string_view line = split == std::string_view::npos ? bytes : bytes.substr(split + 1);
  const vorlane::SevenPlusKind named = vorlane::SevenPlusKindFromName(name);
  for (vorlane::SevenPlusKind kind :
       {named, vorlane::SevenPlusKind::Part, vorlane::SevenPlusKind::ErrorReport, vorlane::SevenPlusKind::Correction}) {
    const std::optional<std::string> text = vorlane::SevenPlusDescription(kind, line);
    if (!text) continue;
    if (kind == vorlane::SevenPlusKind::None) abort();
    if (text->size() > 40 || text->substr(0, 6) != "7plus ") abort();
    for (char c : *text) {
      if (vorlane::IsControlByte(c)) abort();  // a NUL among them
    }
  }
  return 0;
}
