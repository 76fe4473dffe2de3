#include "describe/control_bytes.h"

#include <algorithm>

namespace vorlane {

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string WithControlBytesBlanked(std::string_view text) {
  std::string cleaned(text);
  std::replace_if(cleaned.begin(), cleaned.end(), IsControlByte, ' ');
  return cleaned;
}

}  // namespace vorlane
