// libFuzzer target: any bytes as the text of a FILE_ID.DIZ. The label made
// of it is 1 to 40 characters, no NUL, escape or other control byte, no blank at either end and never two
// blanks in a row; and the same text always gives the same label.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "describe/control_bytes.h"
#include "describe/diz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view diz(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> label = vorlane::DizLabelText(diz);
  if (!label) return 0;
  if (label->empty() || label->size() > 40) abort();
  const std::string_view text(*label);
  if (text.front() == ' ' || text.back() == ' ') abort();
  if (text.find("  ") != std::string_view::npos) abort();
  for (char c : text) {
    if (vorlane::IsControlByte(c)) abort();
  }
  if (vorlane::DizLabelText(diz) != label) abort();
  return 0;
}
