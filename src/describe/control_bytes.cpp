#include "describe/control_bytes.h"

#include <algorithm>

namespace vorlane {

std::string WithControlBytesBlanked(std::string_view text) {
  std::string cleaned(text);
  std::replace_if(cleaned.begin(), cleaned.end(), IsControlByte, ' ');
  return cleaned;
}

}  // namespace vorlane
