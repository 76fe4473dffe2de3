#include "console/text_services.h"

#include "run/run.h"

namespace vorlane {

void UpCaseText(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

bool PathExists(Run& run, std::string_view path) {
  uint8_t attributes = 0;
  return run.machine.dos().GetAttributes(path, attributes) == DosError::None;
}

}  // namespace vorlane
