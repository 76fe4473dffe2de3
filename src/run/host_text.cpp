#include "run/host_text.h"

#include "platform/cp437.h"
#include "platform/dos/dos_host_paths.h"

namespace vorlane {

std::string DosTextForHost(std::string_view cp437) { return Cp437ToUtf8(cp437); }

std::string HostPathForHost(std::string_view host_path) {
  // Only a lone absolute path is tidied: a text may hold two ("a -> b") or
  // be the host's words.
  const bool lone_path = host_path.starts_with('/') && host_path.find(" -> ") == std::string_view::npos;
  std::string out = lone_path ? TidyHostPath(host_path) : std::string(host_path);
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

}  // namespace vorlane
