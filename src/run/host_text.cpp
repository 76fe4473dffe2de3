#include "run/host_text.h"

#include "platform/cp437.h"

namespace vorlane {

std::string DosTextForHost(std::string_view cp437) { return Cp437ToUtf8(cp437); }

std::string HostPathForHost(std::string_view host_path) {
  std::string out(host_path);
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

}  // namespace vorlane
