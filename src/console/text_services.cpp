#include "console/text_services.h"

#include "platform/cp437.h"
#include "run/run.h"

namespace vorlane {

void UpCaseText(std::string& text) { text = AsciiUpper(text); }

bool PathExists(Run& run, std::string_view path) {
  uint8_t attributes = 0;
  return run.machine.dos().GetAttributes(path, attributes) == DosError::None;
}

}  // namespace vorlane
